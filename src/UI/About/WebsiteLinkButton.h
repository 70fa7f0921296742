#pragma once

#include <QAbstractButton>
#include <QUrl>

// A plain link: the globe symbol and the address itself in the accent colour, with the pointing hand
// while the pointer is over it. Clicking opens the address in the browser.
class WebsiteLinkButton final : public QAbstractButton {
    Q_OBJECT
public:
    // `address` is shown as written; the caller has checked that it parses as a URL.
    explicit WebsiteLinkButton(const QString& address, QWidget* parent = nullptr);

    QUrl url() const { return m_url; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QUrl m_url;
};
