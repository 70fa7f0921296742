#pragma once

#include <QFont>
#include <QString>

class QFrame;
class QLabel;
class QWidget;

// A label that shows its text as plain text, whatever it looks like: texts from repositories (subjects,
// names, messages) must never be read as markup.
QLabel* plainTextLabel(const QString& text, const QFont& font, const char* objectName, QWidget* parent);

// The one-pixel line between the parts of a column, in the palette's divider colour.
QFrame* horizontalDivider(QWidget* parent);
