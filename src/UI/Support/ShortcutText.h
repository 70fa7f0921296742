#pragma once

// How this desktop writes keyboard shortcuts in menus, tooltips and labels: "Ctrl+Shift+K", never the
// other desktop's glyphs. Every text that shows a shortcut goes through here.

#include <QKeySequence>
#include <QString>
#include <QStringView>

namespace ShortcutText {

// "Ctrl+Shift+K", "Ctrl+,", "Alt+Up"; empty for an empty sequence.
QString native(const QKeySequence& shortcut);

// A shortcut written with modifier glyphs, as the design texts give them ("⇧⌘Y", "⌥⌘Z", "⌃`", "⌘↩"):
// Command becomes Ctrl, Option Alt, Shift Shift; Control becomes Ctrl too, or Meta beside Command. The
// modifiers come first, then exactly one key: a letter, a digit, a punctuation sign or one of ↩ ⎋ ⌫ ⌦ ⇥
// ↑ ↓ ← →. Anything else gives an empty sequence.
QKeySequence fromGlyphs(QStringView glyphs);

// "Fetch (Ctrl+Shift+F)": a tooltip or label followed by its shortcut; the text alone without one.
QString withShortcut(const QString& text, const QKeySequence& shortcut);

}  // namespace ShortcutText
