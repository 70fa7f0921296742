// A file's text laid out for a text view has one row per line that git counts, whatever the text holds.

#include "Core/GitEngine/TextViewRows.h"
#include "support/TempRepo.h"

#include <gtest/gtest.h>

TEST(TextViewRows, AFilesRowsAreTheLinesGitCounts) {
    struct Case {
        const char* what;
        QByteArray content;
    };
    const QList<Case> cases{
        {"an empty file", ""},
        {"one line feed", "\n"},
        {"a last line without a line feed", "a\nb"},
        {"CR LF lines", "a\r\nb\r\n"},
        {"a lone carriage return and a CR at the end", "a\rb\nc\r"},
        {"a form feed and a vertical tab", "\f\n\v\nx\fy\v\n"},
        {"Unicode separators and Qt's frame marks", "a\xe2\x80\xa8" "b\xe2\x80\xa9" "c\xef\xb7\x90" "d\xef\xb7\x91\xc2\x85\n"},
    };
    TempRepo repo;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        repo.writeFile("file.txt", c.content);
        const QString numstat =
            QString::fromUtf8(repo.runGit({"diff", "--no-index", "--numstat", "--", "/dev/null", "file.txt"}).standardOutput);
        const qsizetype gitLines = numstat.section(u'\t', 0, 0).toLongLong();
        const TextViewRows::Rows rows = TextViewRows::fromFile(QString::fromUtf8(c.content));
        EXPECT_EQ(rows.lineCount, gitLines);
        // Nothing in a row ends it in a Qt text view: rows are separated by line feeds only.
        EXPECT_EQ(rows.text.count(u'\n'), std::max<qsizetype>(gitLines - 1, 0)) << rows.text.toStdString();
        for (const QChar breaking : {QChar(u'\r'), QChar(0x2028), QChar(0x2029), QChar(0xFDD0), QChar(0xFDD1),
                                     QChar(u'\f'), QChar(u'\v'), QChar(0x0085)})
            EXPECT_FALSE(rows.text.contains(breaking)) << int(breaking.unicode());
    }
}
