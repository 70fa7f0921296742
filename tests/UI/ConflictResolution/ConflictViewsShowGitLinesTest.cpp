// The conflict views count and draw git's lines: in a file whose lines hold a lone carriage return, U+2028,
// U+2029, a form feed or a vertical tab, a conflict's header names the lines git numbers its markers at, and
// each side's line is drawn whole, every such character shown as its mark.

#include "ConflictResolverTestSupport.h"

#include "Core/GitEngine/TextViewRows.h"
#include "UI/ConflictResolution/PaintedRowsCanvas.h"
#include "support/PaintedTexts.h"

namespace {

// Six lines, each but the third holding one odd character.
const QStringList baseLines{QStringLiteral("form\ffeed"), QStringLiteral("vertical\vtab"), QStringLiteral("middle"),
                            QStringLiteral("lone\rCR"), QStringLiteral("line\u2028separator"),
                            QStringLiteral("para\u2029graph")};

QByteArray fileOf(const QStringList& lines, const QString& lineEnd) { return (lines.join(lineEnd) + lineEnd).toUtf8(); }

QStringList prefixed(const QString& prefix, QStringList lines) {
    for (QString& line : lines) line.prepend(prefix);
    return lines;
}

bool holdsOddCharacter(const QString& text) {
    for (const QChar character : {u'\r', u'\f', u'\v', u'\u2028', u'\u2029'})
        if (text.contains(character)) return true;
    return false;
}

}  // namespace

class ConflictViewsShowGitLinesTest : public ConflictResolverTest {
protected:
    // The lines git numbers the conflict's opening and closing markers at in the working file.
    QString gitMarkerLines() const {
        const QStringList found =
            repo.git({"grep", "--no-index", "-n", "-e", "^<<<<<<<", "-e", "^>>>>>>>", "--", "notes.txt"})
                .split(u'\n', Qt::SkipEmptyParts);
        QStringList numbers;
        for (const QString& hit : found) numbers.append(hit.section(u':', 1, 1));
        return numbers.join(u'\u2013');
    }
};

TEST_F(ConflictViewsShowGitLinesTest, HeaderRangeAndSidesAreGitsLines) {
    struct Conflict {
        const char* name;
        QStringList ours;
        QStringList theirs;
        QString gitRange;  // what git numbers the markers, checked against git below
        QString lineEnd = QStringLiteral("\n");
    };
    QStringList oursMiddle = baseLines;
    oursMiddle[2] = QStringLiteral("ours\f\v\r\u2028\u2029end");
    QStringList theirsMiddle = baseLines;
    theirsMiddle[2] = QStringLiteral("theirs\u2029\u2028\r\v\fend");
    const QList<Conflict> conflicts{
        {"one line between odd lines", oursMiddle, theirsMiddle, QStringLiteral("3\u20137")},
        {"every line, six against five", prefixed("o", baseLines), prefixed("t", baseLines.mid(1)),
         QStringLiteral("1\u201314")},
        {"one line between odd lines, CR LF line ends", oursMiddle, theirsMiddle, QStringLiteral("3\u20137"),
         QStringLiteral("\r\n")},
    };
    struct View {
        const char* canvas;
        ConflictResolverSession::Mode mode;
        QString rangePrefix;
    };
    const QList<View> views{
        {"threeWayConflictCanvas", ConflictResolverSession::Mode::visual3Way, QStringLiteral("L")},
        {"hunkCardsCanvas", ConflictResolverSession::Mode::hunkCards, QStringLiteral("Lines ")},
    };
    for (const Conflict& conflict : conflicts) {
        SCOPED_TRACE(conflict.name);
        undoMergeConflict();
        mergeConflict("notes.txt", fileOf(baseLines, conflict.lineEnd), fileOf(conflict.ours, conflict.lineEnd),
                      fileOf(conflict.theirs, conflict.lineEnd));
        ASSERT_EQ(gitMarkerLines(), conflict.gitRange) << "git's numbers for the markers";
        openSheet("notes.txt");
        for (const View& view : views) {
            SCOPED_TRACE(view.canvas);
            sheet->session().setMode(view.mode);
            QTest::qWait(20);
            auto* canvas = find<PaintedRowsCanvas>(QString::fromLatin1(view.canvas));
            ASSERT_TRUE(canvas);
            const QStringList drawn = paintedTexts(*canvas);
            EXPECT_TRUE(drawn.contains(view.rangePrefix + conflict.gitRange)) << drawn.join(u'|').toStdString();
            // Each side's line is drawn whole, its odd characters as their marks, and none of them raw (a
            // line marked against the other side is drawn in runs, one after another).
            const QString all = drawn.join(QString());
            for (const QString& line : conflict.ours + conflict.theirs)
                EXPECT_TRUE(all.contains(TextViewRows::oneRow(line))) << line.toStdString();
            for (const QString& text : drawn) {
                EXPECT_FALSE(holdsOddCharacter(text)) << text.toStdString();
                // The carriage return of a CR LF line end is no character of the line.
                EXPECT_FALSE(text.endsWith(TextViewRows::oneRow(u"\r"))) << text.toStdString();
            }
        }
    }
}
