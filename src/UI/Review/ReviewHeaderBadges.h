#pragma once

#include <QWidget>

// The capsules of the review header: the added and removed line totals (both always shown, also at
// zero), and the number of review comments with a bubble symbol on an accent capsule.
class ReviewTotalsBadge final : public QWidget {
    Q_OBJECT
public:
    explicit ReviewTotalsBadge(QWidget* parent = nullptr);
    void setTotals(int additions, int deletions);
    QString text() const;  // "+3 -1", as shown
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_additions = 0;
    int m_deletions = 0;
};

class ReviewCommentCountBadge final : public QWidget {
    Q_OBJECT
public:
    explicit ReviewCommentCountBadge(QWidget* parent = nullptr);
    void setCount(int count);
    int count() const { return m_count; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_count = 0;
};
