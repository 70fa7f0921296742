/*
 * Turns Qt key presses into the bytes a program reads, in three tries: keys with a libvterm name,
 * then Ctrl combinations, then the event's text. The order matters because Return and Tab also
 * carry text, and Ctrl may change or empty it. What libvterm encodes comes back through the output
 * callback and so leaves by the same `output` signal as the raw control characters.
 */
#include "UI/Terminal/TerminalScreen.h"

#include <QHash>
#include <QKeyEvent>

#include <vterm.h>

namespace {

VTermModifier modifiers(Qt::KeyboardModifiers qtModifiers) {
    int result = VTERM_MOD_NONE;
    if (qtModifiers & Qt::ShiftModifier) result |= VTERM_MOD_SHIFT;
    // Alt acts as Meta: it prefixes the key with ESC, as shells and editors expect.
    if (qtModifiers & Qt::AltModifier) result |= VTERM_MOD_ALT;
    if (qtModifiers & Qt::ControlModifier) result |= VTERM_MOD_CTRL;
    return VTermModifier(result);
}

VTermKey namedKey(int qtKey) {
    static const QHash<int, VTermKey> keys{
        {Qt::Key_Return, VTERM_KEY_ENTER},    {Qt::Key_Enter, VTERM_KEY_KP_ENTER},
        {Qt::Key_Tab, VTERM_KEY_TAB},         {Qt::Key_Backtab, VTERM_KEY_TAB},
        {Qt::Key_Backspace, VTERM_KEY_BACKSPACE}, {Qt::Key_Escape, VTERM_KEY_ESCAPE},
        {Qt::Key_Up, VTERM_KEY_UP},           {Qt::Key_Down, VTERM_KEY_DOWN},
        {Qt::Key_Left, VTERM_KEY_LEFT},       {Qt::Key_Right, VTERM_KEY_RIGHT},
        {Qt::Key_Insert, VTERM_KEY_INS},      {Qt::Key_Delete, VTERM_KEY_DEL},
        {Qt::Key_Home, VTERM_KEY_HOME},       {Qt::Key_End, VTERM_KEY_END},
        {Qt::Key_PageUp, VTERM_KEY_PAGEUP},   {Qt::Key_PageDown, VTERM_KEY_PAGEDOWN},
    };
    // Key_F1 gives 1 and Key_F12 gives 12, the numbering VTERM_KEY_FUNCTION expects.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F35) return VTermKey(VTERM_KEY_FUNCTION(qtKey - Qt::Key_F1 + 1));
    return keys.value(qtKey, VTERM_KEY_NONE);
}

// The character a Ctrl combination stands for, taken from the key rather than the text, which some
// keyboard layouts leave empty under Ctrl.
char32_t controlKeyCharacter(int qtKey) {
    // Lower case is used whatever Shift says: Ctrl+C passes u'c', which libvterm turns into byte
    // 3.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return char32_t(u'a' + (qtKey - Qt::Key_A));
    switch (qtKey) {
    case Qt::Key_Space:
    case Qt::Key_At: return u'@';
    case Qt::Key_BracketLeft: return u'[';
    case Qt::Key_Backslash: return u'\\';
    case Qt::Key_BracketRight: return u']';
    case Qt::Key_AsciiCircum: return u'^';
    case Qt::Key_Underscore: return u'_';
    default: return 0;
    }
}

}  // namespace

bool TerminalScreen::sendKey(const QKeyEvent& event) {
    VTerm* terminal = m_terminal.get();
    VTermModifier modifier = modifiers(event.modifiers());
    // Qt reports Shift+Tab as a key of its own; namedKey() maps it to Tab, so Shift must be set to
    // keep it apart from a plain Tab.
    if (event.key() == Qt::Key_Backtab) modifier = VTermModifier(modifier | VTERM_MOD_SHIFT);
    if (const VTermKey key = namedKey(event.key()); key != VTERM_KEY_NONE) {
        vterm_keyboard_key(terminal, key, modifier);
        return true;
    }
    if (event.modifiers() & Qt::ControlModifier) {
        if (const char32_t character = controlKeyCharacter(event.key())) {
            vterm_keyboard_unichar(terminal, character, modifier);
            return true;
        }
    }
    const QList<uint> characters = event.text().toUcs4();
    // Modifier keys pressed alone have no text and are left to the caller.
    if (characters.isEmpty()) return false;
    for (const uint character : characters) {
        if (character < 0x20 || character == 0x7f) {
            // Characters already in control form go out as they are, so libvterm does not encode
            // them a second time.
            emit output(QByteArray(1, char(character)));
        } else {
            // The text already carries Shift; Ctrl combinations without a mapping above type the text.
            vterm_keyboard_unichar(terminal, character,
                                   VTermModifier(modifier & ~(VTERM_MOD_SHIFT | VTERM_MOD_CTRL)));
        }
    }
    return true;
}
