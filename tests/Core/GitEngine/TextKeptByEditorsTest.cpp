// A file's text goes into an editor and comes back as it was, and an edit adds only what was typed.

#include "Core/GitEngine/EditableText.h"
#include "support/UnicodeSample.h"

#include <gtest/gtest.h>

#include <random>

namespace {

QString utf8(const char* text) { return QString::fromUtf8(text); }

}  // namespace

TEST(EditableText, EveryTextComesBackAsItWasAndAnEditAddsOnlyWhatWasTyped) {
    struct Case {
        const char* what;
        const char* text;
        EditableText::Extent extent;
        const char* shown;     // what the editor holds, with each placeholder's character written as "#"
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
            if (EditableText::needsPlaceholder(character)) character = u'#';
        EXPECT_EQ(shown, utf8(c.shown));
        EXPECT_EQ(EditableText::fromEditor(form.text, form), text);
        QString edited = form.text;
        const qsizetype firstRowEnd = edited.indexOf(u'\n');
        edited.insert(firstRowEnd < 0 ? edited.size() : firstRowEnd, u'\n');
        EXPECT_EQ(EditableText::fromEditor(edited, form), utf8(c.newLine));
    }
}

TEST(EditableText, OnlyATextHoldingHalfACharacterIsNotKeepable) {
    // A lone surrogate: no decoded file holds one, but a text from elsewhere (a JSON escape) might, and no
    // file can be saved with it. The whole characters made of surrogate pairs are ordinary text.
    struct Case {
        const char* what;
        QString text;
        bool isKeepable;
    };
    const QString cat = QString::fromUcs4(U"\U0001F408");
    const QList<Case> cases{
        {"a lone low surrogate", QStringLiteral("a") + QChar(0xDC04) + QStringLiteral("b\r\n"), false},
        {"a lone high surrogate at the end", QStringLiteral("a") + QChar(0xD83D), false},
        {"two low surrogates after a high one", cat + QChar(0xDC08), false},
        {"characters whose second half is U+DC00 to U+DC08", QString::fromUcs4(U"\U0001F400\U0001F408\U00010000\U0010FC08"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const EditableText::Form form = EditableText::forEditor(c.text);
        EXPECT_EQ(form.isKeepable, c.isKeepable);
        EXPECT_EQ(form.text, c.text);
        if (c.isKeepable) {
            EXPECT_EQ(EditableText::fromEditor(form.text, form), c.text);
        }
    }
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

TEST(EditableText, EveryTextDecodedFromBytesIsKeptAsItIs) {
    // Decoded text holds whole characters only, whatever the bytes: valid UTF-8 drawn from all of Unicode
    // (with CR LF, lone CRs and line feeds among them), and bytes that are not UTF-8 at all.
    const QList<char32_t> values = UnicodeSample::scalarValues();
    std::mt19937 random(20261219);
    std::uniform_int_distribution<qsizetype> pick(0, values.size() - 1);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 400; ++round) {
        QList<char32_t> drawn;
        for (int count = 0; count < 64; ++count) drawn.append(round % 2 ? values[pick(random)] : U"\r\n"[count % 2]);
        for (int count = 0; count < 64; ++count) drawn.append(values[pick(random)]);
        QByteArray bytes = UnicodeSample::utf8(drawn);
        if (round % 4 == 3)
            for (char& b : bytes) b = char(byte(random));
        const QString text = QString::fromUtf8(bytes);
        for (const EditableText::Extent extent : {EditableText::Extent::file, EditableText::Extent::lines}) {
            const EditableText::Form form = EditableText::forEditor(text, extent);
            ASSERT_TRUE(form.isKeepable) << bytes.toHex().toStdString();
            ASSERT_EQ(EditableText::fromEditor(form.text, form), text) << bytes.toHex().toStdString();
        }
        if (round % 4 != 3) {
            ASSERT_EQ(text.toUtf8(), bytes);
        }
    }
}
