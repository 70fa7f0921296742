#pragma once

#include <QPushButton>

// The button that confirms a sheet: filled with the accent colour and titled in the palette's highlighted
// text colour, so it stands apart from Cancel at a glance. It paints its own fill, flat, so the title is
// judged against the very colour under it (a desktop style would lay its own gradient over the fill); the
// fill darkens (or lightens) where the title would otherwise be hard to read. A disabled button looks like
// any disabled button.
class ProminentButton final : public QPushButton {
    Q_OBJECT
public:
    explicit ProminentButton(const QString& title, QWidget* parent = nullptr);

    // What it is painted with while enabled.
    QColor fillColor() const;
    QColor titleColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
