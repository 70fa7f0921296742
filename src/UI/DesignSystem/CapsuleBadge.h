#pragma once

#include <QColor>
#include <QFont>
#include <QMarginsF>
#include <QPalette>
#include <QString>
#include <QWidget>

#include <functional>

// A short label in a colour on a capsule filled with the same colour, faint: which analyser answered, how
// severe a finding is. A solid badge (a state) is white on a capsule of the colour itself, deepened where
// white would not read on it. The colour is taken from the palette when it paints, so it follows the
// appearance.
class CapsuleBadge final : public QWidget {
public:
    using ColorRole = std::function<QColor(const QPalette&)>;
    enum class Fill { faint, solid };

    CapsuleBadge(const QFont& font, QMarginsF padding, QWidget* parent = nullptr, Fill fill = Fill::faint);

    void setBadge(const QString& text, ColorRole tint);
    const QString& text() const { return m_text; }
    // The colour the badge paints with now.
    QColor tint() const;
    // Its text's colour: white on a solid capsule, else the tint, as dark or light as reading it on the
    // capsule takes.
    QColor textColor() const;
    QColor fillColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont m_font;
    QMarginsF m_padding;
    QString m_text;
    ColorRole m_tint;
    Fill m_fill;
};
