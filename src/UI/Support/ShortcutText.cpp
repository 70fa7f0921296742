/*
 * Turns shortcuts written in glyphs into Qt key sequences, and key sequences into the text this
 * desktop shows. Parsing reads the leading modifiers first, then looks up the single key that must
 * follow.
 */
#include "UI/Support/ShortcutText.h"

#include <optional>

namespace {

std::optional<Qt::Key> glyphKey(char16_t glyph) {
    switch (glyph) {
    case u'↩': return Qt::Key_Return;
    case u'⎋': return Qt::Key_Escape;
    case u'⌫': return Qt::Key_Backspace;
    case u'⌦': return Qt::Key_Delete;
    case u'⇥': return Qt::Key_Tab;
    case u'↑': return Qt::Key_Up;
    case u'↓': return Qt::Key_Down;
    case u'←': return Qt::Key_Left;
    case u'→': return Qt::Key_Right;
    default: break;
    }
    // Qt's codes for printable ASCII keys are the upper-case characters themselves.
    if (glyph > u' ' && glyph < 0x7f) return static_cast<Qt::Key>(QChar(glyph).toUpper().unicode());
    return std::nullopt;
}

}  // namespace

namespace ShortcutText {

QString native(const QKeySequence& shortcut) {
    return shortcut.toString(QKeySequence::NativeText);
}

QKeySequence fromGlyphs(QStringView glyphs) {
    bool command = false;
    bool option = false;
    bool shift = false;
    bool control = false;
    qsizetype index = 0;
    for (; index < glyphs.size(); ++index) {
        const char16_t glyph = glyphs[index].unicode();
        if (glyph == u'⌘') command = true;
        else if (glyph == u'⌥') option = true;
        else if (glyph == u'⇧') shift = true;
        else if (glyph == u'⌃') control = true;
        else break;
    }
    // Exactly one character must remain: "⇧⌘Y" stops the loop at index 2, which is its size less
    // one. Modifiers alone run to the full size, and an empty text compares 0 with -1, so both
    // return before the read below.
    if (index != glyphs.size() - 1) return {};
    const auto key = glyphKey(glyphs[index].unicode());
    if (!key) return {};

    Qt::KeyboardModifiers modifiers;
    if (command) modifiers |= Qt::ControlModifier;
    // Command already takes Ctrl, so Control moves to Meta beside it: "⌃⌘K" becomes Meta+Ctrl+K,
    // while "⌃K" is Ctrl+K.
    if (control) modifiers |= command ? Qt::MetaModifier : Qt::ControlModifier;
    if (option) modifiers |= Qt::AltModifier;
    if (shift) modifiers |= Qt::ShiftModifier;
    return QKeySequence(QKeyCombination(modifiers, *key));
}

QString withShortcut(const QString& text, const QKeySequence& shortcut) {
    if (shortcut.isEmpty()) return text;
    return QStringLiteral("%1 (%2)").arg(text, native(shortcut));
}

}  // namespace ShortcutText
