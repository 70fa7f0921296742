// A file's text goes into an editor and comes back as it was, and an edit adds only what was typed.

#include "Core/GitEngine/EditableText.h"

#include <gtest/gtest.h>

namespace {

QString utf8(const char* text) { return QString::fromUtf8(text); }

}  // namespace

TEST(EditableText, EveryTextComesBackAsItWasAndAnEditAddsOnlyWhatWasTyped) {
    struct Case {
        const char* what;
        const char* text;
        EditableText::Extent extent;
        const char* shown;     // what the editor holds, with each placeholder written as "#"
        const char* newLine;   // what a line break typed at the end of the first row becomes
    };
    using enum EditableText::Extent;
    const QList<Case> cases{
        {"empty", "", file, "", "\n"},
        {"LF lines", "a\nb\n", file, "a\nb\n", "a\n\nb\n"},
        {"CR LF lines, the last without an ending", "a\r\nb", file, "a\nb", "a\r\n\r\nb"},
        {"CR LF lines", "a\r\nb\r\n", file, "a\nb\n", "a\r\n\r\nb\r\n"},
        {"mixed endings keep each line's own", "a\r\nb\nc\r\n", file, "a#\nb\nc#\n", "a\r\n\nb\nc\r\n"},
        {"a run of CR LF lines", "a\r\nb\r", lines, "a\nb", "a\r\n\r\nb\r"},
        {"a run of one CR LF line", "a\r", lines, "a", "a\r\n\r"},
        {"a run of LF lines ending in a lone CR", "a\nb\r", lines, "a\nb#", "a\n\nb\r"},
        {"private-use characters are ordinary ones", "a\xef\xa3\xa0\xef\xa3\xa2\xef\xa3\xa8", file,
         "a\xef\xa3\xa0\xef\xa3\xa2\xef\xa3\xa8", "a\xef\xa3\xa0\xef\xa3\xa2\xef\xa3\xa8\n"},
        {"a byte order mark", "\xef\xbb\xbf" "a\r\n", file, "\xef\xbb\xbf" "a\n", "\xef\xbb\xbf" "a\r\n\r\n"},
        {"characters Qt changes or hides", "a\xc2\xa0" "b\rc\xe2\x80\xa8" "d\xe2\x80\xa9" "e\xef\xb7\x90\xef\xb7\x91\v\f\xc2\x85", file,
         "a#b#c#d#e#####", "a\xc2\xa0" "b\rc\xe2\x80\xa8" "d\xe2\x80\xa9" "e\xef\xb7\x90\xef\xb7\x91\v\f\xc2\x85\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString text = utf8(c.text);
        const EditableText::Form form = EditableText::forEditor(text, c.extent);
        EXPECT_TRUE(form.isKeepable);
        QString shown = form.text;
        for (QChar& character : shown)
            if (!EditableText::standsFor(character).isNull()) character = u'#';
        EXPECT_EQ(shown, utf8(c.shown));
        EXPECT_EQ(EditableText::fromEditor(form.text, form), text);
        QString edited = form.text;
        const qsizetype firstRowEnd = edited.indexOf(u'\n');
        edited.insert(firstRowEnd < 0 ? edited.size() : firstRowEnd, u'\n');
        EXPECT_EQ(EditableText::fromEditor(edited, form), utf8(c.newLine));
    }
}

TEST(EditableText, ATextHoldingAPlaceholderIsNotKeepable) {
    // A lone surrogate: no decoded file holds one, but a text from elsewhere (a JSON escape) might.
    QString text = utf8("a");
    text.append(QChar(0xDC04));
    text.append(utf8("b\xc2\xa0" "c\r\n"));
    const EditableText::Form form = EditableText::forEditor(text);
    EXPECT_FALSE(form.isKeepable);
    EXPECT_EQ(form.text, text);
}

TEST(EditableText, AnEmptiedRunOfLinesGivesBackTheLinesItHeld) {
    using enum EditableText::Extent;
    struct Case {
        const char* what;
        QString text;
        QString emptied;  // what an editor left empty gives back
    };
    const QList<Case> cases{
        {"one empty CR LF line", QStringLiteral("\r"), QStringLiteral("\r")},
        {"one empty line", QStringLiteral(""), QStringLiteral("")},
        {"no line at all", QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const EditableText::Form form = EditableText::forEditor(c.text, lines);
        EXPECT_EQ(form.text, QString());
        const QString emptied = EditableText::fromEditor(QString(), form);
        EXPECT_EQ(emptied, c.emptied);
        EXPECT_EQ(emptied.isNull(), c.emptied.isNull()) << "no line and one empty line differ";
        EXPECT_EQ(EditableText::fromEditor(QStringLiteral("X"), form), QStringLiteral("X") + c.text);
    }
}
