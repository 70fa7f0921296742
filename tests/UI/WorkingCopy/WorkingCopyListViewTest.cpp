/*
 * Checks the file list against a real repository: its rows in the flat and tree layouts, and what
 * clicks on names, check boxes and section headers do to git's index and the store. SetUp leaves
 * four staged and four unstaged rows, with part.txt on both sides. Rows are looked up by path and
 * side just before each click, because staging moves them; fileRow() gives -1 for a row that is
 * not there. Staging runs in the background and is awaited with waitFor(), while a new filter or
 * list mode shows at once.
 */
#include "WorkingCopyTestSupport.h"

#include "UI/DesignSystem/LineLimitedLabel.h"

namespace {


// A working copy with a file in every state but a conflict (the banners' tests make one).
class WorkingCopyListViewTest : public WorkingCopyTest {
protected:
    void SetUp() override {
        WorkingCopyTest::SetUp();
        repo.writeFile("mod.txt", "one\n");
        repo.writeFile("del.txt", "gone\n");
        repo.writeFile("old.txt", "renamed\n");
        repo.writeFile("part.txt", "a\n");
        repo.writeFile("src/ui/view.c", "int v;\n");
        repo.stageAll();
        repo.commit("start");
        repo.writeFile("mod.txt", "one\ntwo\n");                       // modified
        repo.git({"rm", "-q", "del.txt"});                             // deleted, staged
        // git recognises a rename by its content. new.txt holds the text of old.txt, which differs
        // from that of del.txt, so it cannot be paired with the wrong deletion.
        repo.git({"mv", "old.txt", "new.txt"});                        // renamed, staged
        repo.writeFile("src/added.c", "int a;\n");                     // added, staged
        repo.stage({"src/added.c"});
        repo.writeFile("notes.md", "todo\n");                          // untracked
        repo.writeFile("part.txt", "a\nb\n");                          // partially staged
        repo.stage({"part.txt"});
        // The index now differs from the last commit and the disk from the index, so the file gets
        // a row in both sections.
        repo.writeFile("part.txt", "a\nb\nc\n");
        repo.writeFile("src/ui/view.c", "int v = 1;\n");
        reload();
        showView();
    }

    // Section, indentation, path and status of each row, as in WorkingCopyListRowsTest.
    QStringList shownRows() const {
        // Section headers, the divider and empty-section texts are left out, so a section without
        // folder or file rows leaves no line here.
        QStringList lines;
        for (int row = 0; row < model().rowCount(); ++row) {
            const WorkingCopyListRow& shown = model().row(row);
            const QString section = shown.isStagedSection ? "S:" : "U:";
            if (shown.kind == WorkingCopyListRow::Kind::folderHeader) lines << section + "[" + shown.folder + "]";
            if (shown.kind == WorkingCopyListRow::Kind::file) {
                const FileChange& file = *model().file(row);
                lines << section + (shown.isIndented ? "  " : "") + file.path + " " + rawValue(file.status);
            }
        }
        return lines;
    }
};

TEST_F(WorkingCopyListViewTest, ListsEveryStateInBothLayouts) {
    EXPECT_EQ(model().layout().stagedCount, 4);
    QStringList flat = shownRows();
    flat.sort();  // git's status order is git's; the sections are what counts here
    EXPECT_EQ(flat, (QStringList{"S:del.txt deleted", "S:new.txt renamed", "S:part.txt modified", "S:src/added.c added",
                                 "U:mod.txt modified", "U:notes.md untracked", "U:part.txt modified",
                                 "U:src/ui/view.c modified"}));

    store->setWorkingCopyListMode(WorkingCopyListMode::tree);
    const QStringList tree = shownRows();
    const auto position = [&](const QString& line) { return tree.indexOf(line); };
    // indexOf() gives -1 for a missing line. Without this check, a missing header and a file at
    // position 0 would satisfy the next one.
    EXPECT_GE(position("S:[src]"), 0);
    EXPECT_EQ(position("S:  src/added.c added"), position("S:[src]") + 1);
    EXPECT_EQ(position("U:  src/ui/view.c modified"), position("U:[src/ui]") + 1);
    EXPECT_LT(position("U:part.txt modified"), position("U:[src/ui]")) << "root files first, without a header";
    // The same eight files plus two folder lines, "S:[src]" and "U:[src/ui]".
    EXPECT_EQ(tree.size(), flat.size() + 2);
}

TEST_F(WorkingCopyListViewTest, ACheckBoxStagesAndAClickSelects) {
    clickName(fileRow("mod.txt", false));
    ASSERT_TRUE(store->selectedWorkingCopyFile());
    EXPECT_EQ(store->selectedWorkingCopyFile()->path, "mod.txt");

    clickCheckBox(fileRow("mod.txt", false));
    ASSERT_TRUE(waitFor([&] { return fileRow("mod.txt", true) >= 0; }));
    EXPECT_EQ(fileRow("mod.txt", false), -1);
    // The first column is the index and the second the disk: "M" and a blank mean staged with
    // nothing left over.
    EXPECT_TRUE(repo.statusPorcelain().contains("M  mod.txt"));
    EXPECT_EQ(store->selectedWorkingCopyFile()->path, "mod.txt") << "the selection follows the path";

    // Clicking the box of a staged row takes the file out of the index. Its changes then remain in
    // the unstaged row.
    clickCheckBox(fileRow("part.txt", true));  // the staged half of a partially staged file
    ASSERT_TRUE(waitFor([&] { return fileRow("part.txt", true) == -1; }));
    EXPECT_GE(fileRow("part.txt", false), 0);
}

TEST_F(WorkingCopyListViewTest, StageAllActsOnFilesTheFilterHides) {
    store->setWorkingCopySearchQuery("notes");
    EXPECT_EQ(model().layout().unstagedCount, 1);
    clickSectionHeader(/*staged*/ false, /*onAction*/ true);
    // Four files were staged already; mod.txt, notes.md and view.c join them. part.txt was on both
    // sides and counts once, hence 7 and not 8.
    ASSERT_TRUE(waitFor([&] { return store->activeRepository()->stagedCount() == 7; }));
    // The filter goes first, since a section can also be empty because the filter hides its files.
    store->setWorkingCopySearchQuery({});
    EXPECT_EQ(model().layout().unstagedCount, 0);
    QStringList texts;
    for (int row = 0; row < model().rowCount(); ++row)
        if (model().row(row).kind == WorkingCopyListRow::Kind::emptySectionText) texts << model().data(model().index(row), Qt::DisplayRole).toString();
    EXPECT_EQ(texts, QStringList{"All changes are staged and ready to commit."});
}

TEST_F(WorkingCopyListViewTest, AHeaderClickCollapsesItsSectionOnly) {
    clickSectionHeader(/*staged*/ true, /*onAction*/ false);
    EXPECT_FALSE(list().isSectionExpanded(true));
    EXPECT_EQ(model().layout().stagedCount, 4) << "the count stays";
    // shownRows() skips headers, so no "S:" means that the staged files are gone from the list
    // while their header may remain.
    EXPECT_FALSE(shownRows().join(' ').contains("S:"));
    EXPECT_TRUE(shownRows().join(' ').contains("U:notes.md"));
    clickSectionHeader(/*staged*/ true, /*onAction*/ false);
    EXPECT_TRUE(shownRows().join(' ').contains("S:del.txt"));
}

TEST_F(WorkingCopyListViewTest, ACleanWorkingCopySaysSoWithItsBranch) {
    EXPECT_TRUE(list().isVisible());
    // Stages deletions and untracked files as well, so the commit leaves nothing to list.
    repo.git({"add", "-A"});
    repo.commit("everything");
    reload();
    EXPECT_FALSE(list().isVisible());
    ASSERT_NE(child<QLabel>("workingCopyCleanDescription"), nullptr);
    EXPECT_TRUE(child<QLabel>("workingCopyCleanTitle")->isVisible());
    EXPECT_EQ(child<LineLimitedLabel>("workingCopyCleanDescription")->fullText(), "No modified or untracked files on main.");
}

}  // namespace
