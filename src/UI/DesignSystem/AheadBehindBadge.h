#pragma once

#include <QColor>
#include <QList>
#include <QPalette>
#include <QWidget>

class QPainter;

// The counts of commits a branch is ahead of and behind its upstream, at the trailing end of sidebar rows:
// "↑3" in the accent colour, then "↓2" in the secondary style, on a faint capsule (each made readable on
// it). With nothing ahead or behind the badge shows nothing and takes no space (a child widget hides
// itself). Counts below zero count as zero. Lists paint it through paint() from their delegates.
class AheadBehindBadge final : public QWidget {
    Q_OBJECT
public:
    // One count as the badge shows it.
    struct Metric {
        QString symbolName;
        QString title;
        QColor color;
        bool operator==(const Metric&) const = default;
    };

    explicit AheadBehindBadge(int ahead, int behind, QWidget* parent = nullptr);

    int ahead() const { return m_ahead; }
    int behind() const { return m_behind; }
    void setCounts(int ahead, int behind);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static QFont countsFont();
    // The counts shown, ahead first; empty when there is nothing to show.
    static QList<Metric> metrics(int ahead, int behind, const QPalette& palette);
    // The badge's size; empty when there is nothing to show.
    static QSizeF badgeSize(int ahead, int behind);
    // Draws the badge at its size, at the left of `rect` and centred on its height.
    static void paint(QPainter& painter, const QRectF& rect, int ahead, int behind, const QPalette& palette);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static QSizeF sizeOf(const QList<Metric>& shown, const QFont& font);

    int m_ahead = 0;
    int m_behind = 0;
};
