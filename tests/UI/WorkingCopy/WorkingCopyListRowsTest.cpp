#include "UI/WorkingCopy/WorkingCopyListRows.h"

#include "UI/WorkingCopy/WorkingCopyListModel.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

using Kind = WorkingCopyListRow::Kind;
namespace Layout = WorkingCopyListLayout;

// A row as the tests read it: "S:" or "U:" for the section, then the header, folder or file it shows;
// indented files start with two spaces.
QStringList shown(const QList<FileChange>& files, const WorkingCopyListRows& layout) {
    QStringList lines;
    for (const WorkingCopyListRow& row : layout.rows) {
        const QString section = row.isStagedSection ? "S:" : "U:";
        switch (row.kind) {
        case Kind::sectionHeader: lines << section + (row.isExpanded ? "header" : "collapsed"); break;
        case Kind::emptySectionText: lines << section + "empty"; break;
        case Kind::sectionDivider: lines << "---"; break;
        case Kind::folderHeader: lines << section + "[" + row.folder + "]"; break;
        case Kind::file: lines << section + (row.isIndented ? "  " : "") + files[row.fileIndex].path; break;
        }
    }
    return lines;
}

FileChange change(const QString& path, bool staged, FileStatus status = FileStatus::modified) {
    return FileChange{.path = path, .status = status, .isStaged = staged};
}

}  // namespace

TEST(WorkingCopyListRows, TheFilterMatchesTheLowerCasedPathOnly) {
    FileChange renamed = change("Main.c", false, FileStatus::renamed);
    renamed.oldPath = "App.c";
    const QList<FileChange> files{change("src/App.c", false), renamed};
    struct Case { QString query; QStringList matches; };
    const QList<Case> cases{
        {"", {"src/App.c", "Main.c"}},
        {" \n\t", {"src/App.c", "Main.c"}},  // blanks filter nothing
        {"SRC/app", {"src/App.c"}},
        {"app.c", {"src/App.c"}},            // not the rename whose old path was App.c
        {"  main ", {"Main.c"}},
        {"*.c", {}},                         // no wildcards
    };
    for (const Case& c : cases) {
        QStringList matches;
        for (const FileChange& file : files)
            if (Layout::matchesFilter(file.path, Layout::normalizedQuery(c.query))) matches << file.path;
        EXPECT_EQ(matches, c.matches) << c.query.toStdString();
    }
    EXPECT_TRUE(Layout::matchesFilter(QString::fromUtf8("docs/Überblick.md"), Layout::normalizedQuery(u"ÜBER")));
}

TEST(WorkingCopyListRows, SectionsSplitBySideAndKeepTheListOrder) {
    const QList<FileChange> files{change("b.txt", true), change("b.txt", false), change("a.txt", false, FileStatus::untracked),
                                  change("c.txt", false, FileStatus::conflicted), change("d.txt", true, FileStatus::added)};
    const auto layout = Layout::build(files, u"", WorkingCopyListMode::flat, true, true);
    EXPECT_EQ(shown(files, layout), (QStringList{"S:header", "S:b.txt", "S:d.txt", "---", "U:header", "U:b.txt",
                                                 "U:a.txt", "U:c.txt"}));
    EXPECT_EQ(layout.stagedCount, 2);
    EXPECT_EQ(layout.unstagedCount, 3);

    // A filter that matches nothing keeps both sections, with their empty texts and zero counts.
    const auto none = Layout::build(files, u"zzz", WorkingCopyListMode::tree, true, true);
    EXPECT_EQ(shown(files, none), (QStringList{"S:header", "S:empty", "---", "U:header", "U:empty"}));
    EXPECT_EQ(none.stagedCount + none.unstagedCount, 0);

    // A collapsed section keeps only its header, and its count.
    const auto collapsed = Layout::build(files, u"", WorkingCopyListMode::flat, false, true);
    EXPECT_EQ(shown(files, collapsed).first(2), (QStringList{"S:collapsed", "---"}));
    EXPECT_EQ(collapsed.stagedCount, 2);
}

TEST(WorkingCopyListRows, TheTreeGroupsByFullParentPathInCodePointOrder) {
    const QList<FileChange> files{change("src/ui/b.c", false), change("README.md", false), change("src/a.c", false),
                                  change("Docs/c.md", false), change("src-old/x.c", false), change("src/z.c", false),
                                  change("src/a.c", true)};
    const auto layout = Layout::build(files, u"", WorkingCopyListMode::tree, true, true);
    EXPECT_EQ(shown(files, layout),
              (QStringList{"S:header", "S:[src]", "S:  src/a.c", "---", "U:header", "U:README.md", "U:[Docs]",
                           "U:  Docs/c.md", "U:[src]", "U:  src/a.c", "U:  src/z.c", "U:[src-old]", "U:  src-old/x.c",
                           "U:[src/ui]", "U:  src/ui/b.c"}));
}

TEST(WorkingCopyListRows, CodePointOrderPutsCharactersBeyondTheBasicPlaneLast) {
    // U+1F600 is stored as surrogates (0xD83D...), which sort before U+FF21 in UTF-16 order.
    const QString emoji = QString::fromUtf8("\U0001F600");
    const QString fullWidthA = QString::fromUtf8("\uFF21");
    EXPECT_TRUE(Layout::precedesInCodePointOrder(fullWidthA, emoji));
    EXPECT_FALSE(Layout::precedesInCodePointOrder(emoji, fullWidthA));
    EXPECT_TRUE(Layout::precedesInCodePointOrder(u"Z", u"a"));
    EXPECT_TRUE(Layout::precedesInCodePointOrder(u"", u"a"));
}

// Records read again give the same rows (a refresh gives every record a new id, a file's diff changes one
// record): the list takes them without laying out its rows anew, so it stays where it was scrolled. Rows
// that move, or change height, lay the list out again.
TEST(WorkingCopyListModel, TakesRecordsReadAgainWithoutLayingOutItsRowsAnew) {
    const QList<FileChange> files{change("README.md", false), change("src/a.c", true), change("src/b.c", false)};
    struct Case {
        const char* what;
        QList<FileChange> next;
        bool laysOutAnew;
    };
    QList<FileChange> readAgain = files;
    for (FileChange& file : readAgain) file.id = QUuid::createUuid();
    QList<FileChange> withDiff = files;
    withDiff[1].hunks = {DiffHunk{.header = "@@ -1 +1 @@"}};
    QList<FileChange> deeper = files;
    deeper[0].path = "docs/README.md";  // a folder line more
    QList<FileChange> moved = files;
    moved[2].isStaged = true;
    for (const Case& c : {Case{"read again", readAgain, false}, Case{"with a diff", withDiff, false},
                          Case{"a row higher", deeper, true}, Case{"a row moved", moved, true}}) {
        SCOPED_TRACE(c.what);
        WorkingCopyListModel model;
        model.setContent(files, {}, WorkingCopyListMode::flat, true, true);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        model.setContent(c.next, {}, WorkingCopyListMode::flat, true, true);
        EXPECT_EQ(model.files(), c.next);
        EXPECT_EQ(resets.size(), c.laysOutAnew ? 1 : 0);
        EXPECT_EQ(changes.size(), c.laysOutAnew ? 0 : 1) << "the rows are painted again";
    }
}
