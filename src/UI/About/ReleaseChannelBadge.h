#pragma once

#include <QWidget>

// The release channel beside the application name: the channel in capitals, small and spaced, in
// aquamarine on a capsule tinted and outlined in the same colour.
class ReleaseChannelBadge final : public QWidget {
    Q_OBJECT
public:
    explicit ReleaseChannelBadge(const QString& channel, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    // The capsule's fill as it looks on the window, and the text colour, readable on it.
    QColor fillColor() const;
    QColor textColor() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};
