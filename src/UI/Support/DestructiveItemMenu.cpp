/*
 * Colors enabled menu actions red when their object name is "destructiveAction", changing just the
 * palette of the style option.
 */
#include "UI/Support/DestructiveItemMenu.h"

#include "Core/Platform/StandardColors.h"

#include <QAction>
#include <QStyleOptionMenuItem>

void DestructiveItemMenu::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const {
    QMenu::initStyleOption(option, action);
    if (!action || action->objectName() != u"destructiveAction" || !action->isEnabled()) return;
    // A highlighted item keeps its usual text color, which is meant for the highlight behind it.
    if (option->state & QStyle::State_Selected) return;
    const QColor red = StandardColors::color(StandardColors::Name::red, option->palette);
    for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        option->palette.setColor(role, red);
}
