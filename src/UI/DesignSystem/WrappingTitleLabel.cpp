/*
 * Reports the one-line text width as the preferred width, with the height that width needs.
 */
#include "UI/DesignSystem/WrappingTitleLabel.h"

WrappingTitleLabel::WrappingTitleLabel(const QFont& font, const char* objectName, QWidget* parent) : QLabel(parent) {
    setObjectName(QString::fromLatin1(objectName));
    setTextFormat(Qt::PlainText);
    setFont(font);
    setWordWrap(true);
}

QSize WrappingTitleLabel::sizeHint() const {
    const QMargins margins = contentsMargins();
    // Contents margins and the label's own margin count too, or the text would wrap at this width.
    const int width = fontMetrics().boundingRect(QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX), Qt::TextSingleLine, text()).width() +
                      margins.left() + margins.right() + 2 * margin();
    return {width, heightForWidth(width)};
}
