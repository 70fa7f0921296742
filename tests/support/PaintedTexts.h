#pragma once

#include <QStringList>

class QWidget;

// The texts `widget` paints itself (not its children), each run of text as the painter drew it, in the
// order they were drawn: for views that paint their words rather than showing them in labels.
QStringList paintedTexts(QWidget& widget);
