#pragma once

#include <QMenu>

// A menu that draws the title of each item named "destructiveAction" (an item that throws something away
// at once) in the system red, as a native menu marks such an item; while the item is highlighted its
// title takes the highlight's own text colour, so it stays readable.
class DestructiveItemMenu final : public QMenu {
    Q_OBJECT
public:
    using QMenu::QMenu;

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;
};
