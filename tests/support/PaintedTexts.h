#pragma once

#include <QStringList>

class QWidget;

// The texts `widget` paints itself (not its children), each run of text as the painter drew it, in the
// order they were drawn: for views that paint their words rather than showing them in labels. Pieces of one
// run that Qt draws in separate fonts come back joined, whatever fonts the machine has.
QStringList paintedTexts(QWidget& widget);
