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
    const QString text = utf8("a\xef\xa3\xa4" "b\xc2\xa0" "c\r\n");
    const EditableText::Form form = EditableText::forEditor(text);
    EXPECT_FALSE(form.isKeepable);
    EXPECT_EQ(form.text, text);
}
