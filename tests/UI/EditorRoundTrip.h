#pragma once

// An editor that saves text, checked through the site that shows it: shown, it leaves the text as it was;
// a key typed at its end adds exactly that key's text; Select All and Copy carry the text itself, and
// pasting it back over itself changes nothing.

#include "support/UnicodeSample.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <functional>

namespace EditorRoundTrip {

// `editor` shows `text`; `saved` reads what its site holds now.
inline void expectKeepsEveryCharacter(QPlainTextEdit& editor, const QString& text, const std::function<QString()>& saved) {
    EXPECT_FALSE(editor.isReadOnly());
    EXPECT_EQ(saved(), text) << "showing it changed it";
    editor.setFocus();
    editor.moveCursor(QTextCursor::End);
    const QString typed = UnicodeSample::oneLineOfTroublemakers();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed);
    QCoreApplication::sendEvent(&editor, &press);
    EXPECT_EQ(saved(), text + typed) << "typed";
    editor.selectAll();
    editor.copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), text + typed) << "copied out";
    editor.paste();
    EXPECT_EQ(saved(), text + typed) << "pasted back over itself";
}

}  // namespace EditorRoundTrip
