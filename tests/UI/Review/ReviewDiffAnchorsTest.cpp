/*
 * Checks, without any widgets, the functions that tie diff lines to review comments. Lines come
 * from the real diff parser; from them follow the side and line a comment hangs on and the key
 * that names a row. Comments are gathered into threads by that same side and line. The rest covers
 * which file is selected when the list changes and which id a reply is sent to.
 */
#include "Core/GitEngine/GitParsers+Diff.h"
#include "UI/Review/ReviewDiffAnchors.h"
#include "UI/Review/ReviewReplyTargets.h"

#include <gtest/gtest.h>

namespace {

using namespace ReviewDiffAnchors;

// Joins the lines of all hunks into one list, so an index counts across hunks. Hunk headers are
// not in it: a patch of one header and four lines gives four entries.
QList<DiffLine> linesOf(const QString& patch) {
    QList<DiffLine> lines;
    for (const DiffHunk& hunk : GitParsers::parseUnifiedDiff(patch.toUtf8(), false)) lines << hunk.lines;
    return lines;
}

PRReviewComment comment(const QString& id, const QString& path, std::optional<int> line, const QString& side) {
    return PRReviewComment{.id = id, .path = path, .line = line, .side = side};
}

}  // namespace

TEST(ReviewDiffAnchors, EachLineIsAnchoredOnItsSide) {
    // Context, a deletion, an addition and context again.
    const QList<DiffLine> lines = linesOf("@@ -5,3 +5,3 @@\n ctx\n-old\n+new\n end");
    ASSERT_EQ(lines.size(), 4);
    struct Expected { const char* side; int line; };
    // A deletion takes its old number, the other kinds their new one. Both counts start at 5, so
    // the deletion and the addition each get 6 and differ by side alone.
    const Expected expected[] = {{"RIGHT", 5}, {"LEFT", 6}, {"RIGHT", 6}, {"RIGHT", 7}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(side(lines[i]), QString::fromLatin1(expected[i].side)) << i;
        EXPECT_EQ(anchorLine(lines[i]), expected[i].line) << i;
    }
    const QString key = lineKey("src/a.c", lines[1]);
    EXPECT_EQ(key, "src/a.c|LEFT|6|" + lines[1].id.toString(QUuid::WithoutBraces).toUpper());
    // Path, side and line are equal in both parses, so the id at the end is what differs. A key
    // kept from an earlier parse therefore finds no row.
    EXPECT_NE(lineKey("src/a.c", lines[1]), lineKey("src/a.c", linesOf("@@ -5,3 +5,3 @@\n ctx\n-old\n+new\n end")[1]))
        << "a new parse gives new keys";
    // Built by hand without line numbers: the key then has -1 for the line, while the side still
    // follows from the kind.
    const DiffLine unanchored{.kind = DiffLine::Kind::addition};
    EXPECT_EQ(lineKey("f", unanchored), "f|RIGHT|-1|" + unanchored.id.toString(QUuid::WithoutBraces).toUpper());
}

TEST(ReviewDiffAnchors, ThreadsGatherOneFilesCommentsBySideAndLineInOrder) {
    const QList<PRReviewComment> comments{
        comment("1", "a.c", 7, "LEFT"),  comment("2", "a.c", 7, "RIGHT"), comment("3", "b.c", 7, "RIGHT"),
        comment("4", "a.c", std::nullopt, "RIGHT"), comment("5", "a.c", 7, "RIGHT"),
    };
    // The index covers one file, so comment "3" on b.c is left out although its side and line
    // match.
    const ThreadIndex index(comments, "a.c");
    const auto ids = [](const QList<PRReviewComment>& thread) {
        QStringList list;
        for (const auto& c : thread) list << c.id;
        return list;
    };
    EXPECT_EQ(ids(index.thread("LEFT", 7)), QStringList{"1"});
    EXPECT_EQ(ids(index.thread("RIGHT", 7)), (QStringList{"2", "5"})) << "input order, other files left out";
    EXPECT_TRUE(index.thread("RIGHT", std::nullopt).isEmpty()) << "a row without a line has no thread";
    EXPECT_TRUE(index.thread("RIGHT", 8).isEmpty());
    // Comments 1, 2, 4 and 5 belong to a.c; the threads above hold three of them, as 4 has no
    // line.
    EXPECT_EQ(commentCount(comments, "a.c"), 4) << "comments without a line still count for their file";
    EXPECT_EQ(commentCount(comments, "c.c"), 0);
}

TEST(ReviewDiffAnchors, TheSelectionStaysWhileListedElseMovesToTheFirstFile) {
    struct Case { QStringList names; std::optional<QString> selected; std::optional<QString> expected; };
    // In turn: still listed, gone from the list, nothing selected before, and no files at all,
    // where even an old selection gives none.
    const Case cases[] = {
        {{"a", "b"}, QString("b"), QString("b")},
        {{"a", "c"}, QString("b"), QString("a")},
        {{"a", "c"}, std::nullopt, QString("a")},
        {{}, QString("b"), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(selectionAfterFilesChange(c.names, c.selected), c.expected) << c.names.join(',').toStdString();

    const QList<PRChangedFile> files{PRChangedFile{.filename = "a"}, PRChangedFile{.filename = "b"}};
    EXPECT_EQ(selectedFile(files, QString("b"))->filename, "b");
    // A name that is not listed falls back to the first file, just like no selection; an empty
    // list is the case that gives nothing.
    EXPECT_EQ(selectedFile(files, QString("gone"))->filename, "a");
    EXPECT_EQ(selectedFile(files, std::nullopt)->filename, "a");
    EXPECT_FALSE(selectedFile({}, QString("a")).has_value());
}

TEST(ReviewReplyTargets, GitHubRepliesNeedADecimalIDAndGitLabRepliesADiscussion) {
    struct Case { const char* id; std::optional<qint64> expected; };
    // The whole id has to be decimal digits: a hex form, letters, an empty id and a leading blank
    // all give no number.
    for (const Case& c : {Case{"12345", 12345}, Case{"0x1f", std::nullopt}, Case{"abc", std::nullopt},
                          Case{"", std::nullopt}, Case{" 12", std::nullopt}}) {
        EXPECT_EQ(ReviewReplyTargets::pullRequestReplyID(PRReviewComment{.id = c.id}), c.expected) << c.id;
    }
    EXPECT_FALSE(ReviewReplyTargets::pullRequestReplyID(std::nullopt).has_value());
    // The discussion has a field of its own; the comment's id "9" must not be used for it.
    EXPECT_EQ(ReviewReplyTargets::mergeRequestDiscussionID(PRReviewComment{.id = "9", .discussionID = "d1"}), "d1");
    EXPECT_FALSE(ReviewReplyTargets::mergeRequestDiscussionID(std::nullopt).has_value());
}
