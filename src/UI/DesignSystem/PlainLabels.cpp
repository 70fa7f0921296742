/*
 * Builds small preset widgets that belong to the parent passed in.
 */
#include "UI/DesignSystem/PlainLabels.h"

#include <QFrame>
#include <QLabel>

QLabel* plainTextLabel(const QString& text, const QFont& font, const char* objectName, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(objectName));
    // By default QLabel guesses the format and would render a text that looks like HTML.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    return label;
}

QFrame* horizontalDivider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    // A raised or sunken frame would shade the line in two tones.
    line->setFrameShadow(QFrame::Plain);
    line->setFixedHeight(1);
    line->setForegroundRole(QPalette::Mid);
    return line;
}
