#pragma once

#include <QLabel>
#include <QString>

// A one-line label that shortens its text with "…" to the width it is given, instead of asking for the
// width of the whole text; the whole text stays its `text()` and its tooltip. Plain text only.
class ElidedLabel final : public QLabel {
public:
    explicit ElidedLabel(Qt::TextElideMode mode, QWidget* parent = nullptr);

    void setFullText(const QString& text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::TextElideMode m_mode;
};
