// A blame row lays out only what reaches the view's right edge: a minified file's one line of megabytes, or
// a character under thousands of combining marks, paints in the time a short line takes.

#include "UI/RefSheets/BlameView.h"
#include "UI/DiffViewer/MarkStacks.h"
#include "support/PaintedTexts.h"

#include <gtest/gtest.h>

#include <QDateTime>

namespace {

constexpr qsizetype blameLongLine = 1'000'000;

// The longest run of text the view paints for one line `content` of `filePath`.
QStringList blamePaintedTexts(const QString& content, const QString& filePath) {
    BlameView view;
    view.resize(900, 300);
    view.setLines({BlameLine{.lineNumber = 1,
                             .sha = QString(40, u'a'),
                             .authorName = QString(blameLongLine, u'n'),
                             .date = QDateTime(QDate(2024, 5, 1), QTime(12, 0), Qt::UTC),
                             .summary = "Minify",
                             .content = content}},
                  filePath);
    return paintedTexts(*view.viewport());
}

}  // namespace

TEST(BlameViewLongLines, ARowPaintsOnlyWhatReachesTheRightEdge) {
    const QString marks(MarkStacks::drawnMarks, QChar(0x0301));
    const struct {
        const char* name;
        QString content;
        QString filePath;
        QString shownStart;
    } cases[] = {
        {"a long line of text", QString(blameLongLine, u'x'), "notes.txt", QString(40, u'x')},
        {"a minified script", QStringLiteral("var a=\"b\";").repeated(blameLongLine / 10), "app.min.js",
         QStringLiteral("var a=\"b\";var")},
        {"a character under a million marks", "a" + QString(blameLongLine, QChar(0x0301)) + " b", "marks.txt",
         "a" + marks + " b"},
    };
    for (const auto& c : cases) {
        const QStringList texts = blamePaintedTexts(c.content, c.filePath);
        qsizetype painted = 0;
        for (const QString& text : texts) painted += text.size();
        EXPECT_LE(painted, 5'000) << c.name;
        EXPECT_TRUE(texts.join(QString()).contains(c.shownStart)) << c.name << ": " << texts.join(u'|').left(200).toStdString();
    }
}
