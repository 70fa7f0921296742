#pragma once

#include <QLabel>
#include <QString>

// A one-line label that shortens its text with "…" to the width it is given, instead of asking for the
// width of the whole text; the whole text stays its `text()` and its tooltip. Plain text only.
class ElidedLabel final : public QLabel {
public:
    explicit ElidedLabel(Qt::TextElideMode mode, QWidget* parent = nullptr);

    void setFullText(const QString& text);
    // Asks for the width of its whole text, and shortens it only when a row has less to give: for a text
    // that sits among others rather than filling what is left of a row.
    void setAsksForWholeText(bool asks);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::TextElideMode m_mode;
    bool m_asksForWholeText = false;
};
