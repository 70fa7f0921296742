#pragma once

#include <QColor>
#include <QString>

#include <functional>
#include <optional>

// One entry of the command palette: what its row shows and what choosing it does. Entries are built anew
// from the store whenever the list changes, so a row has no identity beyond its position.
struct PaletteItem {
    QString category;                 // group label: searched, and shown at the right of a row with no shortcut
    QString title;                    // first line: searched
    QString subtitle;                 // second line, one line at most: searched
    QString symbol;                   // symbol name of the row's icon
    QColor tint;                      // the icon's colour while the row is not highlighted
    std::optional<QString> shortcut;  // key-combination text, display only: the palette binds no key
    std::function<void()> action;     // runs on the main thread; a call of a store operation or flag
};
