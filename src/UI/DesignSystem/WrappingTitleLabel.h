#pragma once

#include <QLabel>

// A word-wrapping plain-text title that asks for the width of its whole text on one line, so a layout with
// room for it keeps it on one line and only a narrower one wraps it. A plain wrapping label asks for a
// narrow width of its own choosing and wraps a short title even with room to spare beside it.
class WrappingTitleLabel final : public QLabel {
public:
    WrappingTitleLabel(const QFont& font, const char* objectName, QWidget* parent);

    QSize sizeHint() const override;
};
