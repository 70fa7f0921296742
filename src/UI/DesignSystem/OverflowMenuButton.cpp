/*
 * Offers a set of buttons as menu items, rebuilt from the buttons' present state each time the
 * menu is about to show. Choosing an item clicks the button itself, so whatever is connected to
 * that button does the work.
 */
#include "UI/DesignSystem/OverflowMenuButton.h"

#include "UI/DesignSystem/ButtonSymbol.h"
#include "UI/DesignSystem/ForegroundStyle.h"

#include <QMenu>

OverflowMenuButton::OverflowMenuButton(QWidget* parent) : QToolButton(parent) {
    setToolTip(QStringLiteral("More"));
    setAccessibleName(toolTip());
    keepButtonSymbol(*this, QStringLiteral("ellipsis.circle"), QSizeF(14, 14), &ForegroundStyle::primary);
    setIconSize(QSize(14, 14));
    setFixedHeight(24);
    setPopupMode(QToolButton::InstantPopup);
    setMenu(new QMenu(this));
    connect(menu(), &QMenu::aboutToShow, this, &OverflowMenuButton::fillMenu);
}

void OverflowMenuButton::setItems(const QList<QAbstractButton*>& buttons) {
    m_items.clear();
    for (QAbstractButton* button : buttons) m_items << button;
}

void OverflowMenuButton::fillMenu() {
    menu()->clear();
    for (QAbstractButton* button : m_items) {
        // The guarded pointer turns null once its button is deleted, so a button gone since
        // setItems is left out.
        if (!button) continue;
        const QString title = button->text().isEmpty() ? button->toolTip() : button->text();
        // A single ampersand would mark a shortcut key, so "A & B" goes in as "A && B" to show as
        // written.
        QAction* item = menu()->addAction(QString(title).replace(u'&', QStringLiteral("&&")));
        item->setCheckable(button->isCheckable());
        item->setChecked(button->isChecked());
        connect(item, &QAction::triggered, button, &QAbstractButton::click);
    }
}
