#pragma once

#include <QFont>
#include <QWidget>

// A number on a faint capsule, in the secondary text colour, as list headers
// show how many rows they hold.
class CountBadge final : public QWidget {
    Q_OBJECT
public:
    struct Style {
        QFont font;
        qreal horizontalPadding;
        qreal verticalPadding;
        qreal fillOpacity;
    };

    explicit CountBadge(Style style, QWidget* parent = nullptr);

    qsizetype count() const { return m_count; }
    void setCount(qsizetype count);
    QString text() const { return QString::number(m_count); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Style m_style;
    qsizetype m_count = 0;
};
