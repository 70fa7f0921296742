/*
 * Checks the conversions between key sequences, the text shown for them and the Mac-style glyph
 * strings they can be read from. An empty sequence stands for "no shortcut" throughout: it is
 * written as empty text, it is the answer for glyphs that do not form one shortcut, and it leaves
 * a label without brackets.
 */
#include <gtest/gtest.h>

#include "UI/Support/ShortcutText.h"

TEST(ShortcutText, WritesShortcutsTheLinuxWay) {
    struct Case { QKeySequence shortcut; const char* text; };
    for (const Case& c : {Case{QKeySequence(Qt::CTRL | Qt::Key_O), "Ctrl+O"},
                          Case{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O), "Ctrl+Shift+O"},
                          Case{QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Z), "Ctrl+Alt+Z"},
                          Case{QKeySequence(Qt::CTRL | Qt::Key_Comma), "Ctrl+,"},
                          Case{QKeySequence(Qt::CTRL | Qt::Key_QuoteLeft), "Ctrl+`"},
                          Case{QKeySequence(Qt::CTRL | Qt::Key_0), "Ctrl+0"},
                          Case{QKeySequence(), ""}}) {
        EXPECT_EQ(ShortcutText::native(c.shortcut), QString::fromUtf8(c.text)) << c.text;
    }
}

TEST(ShortcutText, ReadsModifierGlyphs) {
    struct Case { const char* glyphs; QKeySequence shortcut; };
    // ⌘ is read as Ctrl, ⌥ as Alt and ⇧ as Shift. ⌃ is Ctrl when it stands without ⌘, but Meta
    // beside it, so "⌃⌘S" keeps two separate modifiers and becomes Ctrl+Meta+S. A lower-case
    // letter gives the same key as its capital.
    for (const Case& c : {Case{"⌘O", QKeySequence(Qt::CTRL | Qt::Key_O)},
                          Case{"⇧⌘Y", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Y)},
                          Case{"⌥⌘Z", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Z)},
                          Case{"⌘,", QKeySequence(Qt::CTRL | Qt::Key_Comma)},
                          Case{"⌘k", QKeySequence(Qt::CTRL | Qt::Key_K)},
                          Case{"⌃`", QKeySequence(Qt::CTRL | Qt::Key_QuoteLeft)},
                          Case{"⌃⌘S", QKeySequence(Qt::CTRL | Qt::META | Qt::Key_S)},
                          Case{"⌘↩", QKeySequence(Qt::CTRL | Qt::Key_Return)},
                          Case{"⌥↑", QKeySequence(Qt::ALT | Qt::Key_Up)},
                          Case{"↩", QKeySequence(Qt::Key_Return)},
                          // Not one shortcut: nothing, or no key, or two keys, or a key that is no glyph.
                          Case{"", QKeySequence()},
                          Case{"⌘", QKeySequence()},
                          Case{"⌘KZ", QKeySequence()},
                          Case{"⌘ ", QKeySequence()},
                          Case{"⌘é", QKeySequence()}}) {
        EXPECT_EQ(ShortcutText::fromGlyphs(QString::fromUtf8(c.glyphs)), c.shortcut) << c.glyphs;
    }
}

TEST(ShortcutText, PutsTheShortcutAfterATextOnlyWhenThereIsOne) {
    // Goes through both conversions: "⌥↑" is read as Alt+Up, then written out in brackets after
    // the text.
    EXPECT_EQ(ShortcutText::withShortcut("Previous Conflict", ShortcutText::fromGlyphs(u"⌥↑")),
              "Previous Conflict (Alt+Up)");
    EXPECT_EQ(ShortcutText::withShortcut("Fetch", QKeySequence()), "Fetch");
}
