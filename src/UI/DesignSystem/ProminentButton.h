#pragma once

#include <QPushButton>

// The button that confirms a sheet: filled with the accent colour and titled in the palette's highlighted
// text colour, so it stands apart from Cancel at a glance. The fill darkens (or lightens) where the title
// would otherwise be hard to read; a disabled button looks like any disabled button.
class ProminentButton final : public QPushButton {
    Q_OBJECT
public:
    explicit ProminentButton(const QString& title, QWidget* parent = nullptr);

    // What it is painted with while enabled.
    QColor fillColor() const;
    QColor titleColor() const;

protected:
    void initStyleOption(QStyleOptionButton* option) const override;
};
