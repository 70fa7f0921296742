#include "RefSheetTestSupport.h"

#include "Core/Platform/StandardColors.h"
#include "UI/RefSheets/CreateTagSheet.h"
#include "UI/RefSheets/RenameBranchSheet.h"
#include "UI/RefSheets/ResetCommitSheet.h"
#include "UI/Sheets/SegmentedControl.h"

#include <QLabel>
#include <QPushButton>

namespace {

class RefOptionSheetsTest : public RefSheetTest {
protected:
    void SetUp() override {
        RefSheetTest::SetUp();
        first = repo->commitFile("a.txt", "one\n", "First");
        second = repo->commitFile("a.txt", "two\n", "Second");
        activate(*repo);
    }

    Commit commitOf(const QString& sha) const {
        const auto repository = store->activeRepository();
        for (const Commit& commit : repository->commits)
            if (commit.sha == sha) return commit;
        ADD_FAILURE() << "no commit " << sha.toStdString();
        return {};
    }

    QString first;
    QString second;
};

TEST_F(RefOptionSheetsTest, ResetSheetOpensMixedAndFollowsTheChosenMode) {
    ResetCommitSheet sheet(*store, commitOf(first));
    present(sheet);
    EXPECT_EQ(child<QLabel>(sheet, "sheetTitle")->text(), QStringLiteral("Reset \u201Cmain\u201D to ") + first.left(7));
    EXPECT_EQ(child<QLabel>(sheet, "subjectLabel")->text(), "First");
    auto* picker = child<SegmentedControl>(sheet, "resetModePicker");
    auto* button = child<QPushButton>(sheet, "resetButton");
    EXPECT_EQ(picker->currentIndex(), 1);
    EXPECT_EQ(button->text(), "Reset (Mixed)");

    const QColor red = StandardColors::color(StandardColors::Name::red, sheet.palette());
    struct Case { int index; const char* title; const char* description; bool red; };
    for (const Case& c : {Case{2, "Reset (Hard)", "Discard all changes permanently", true},
                          Case{0, "Reset (Soft)", "Keep all changes staged in index", false},
                          Case{1, "Reset (Mixed)", "Keep changes in working copy (unstaged)", false}}) {
        QTest::mouseClick(picker, Qt::LeftButton, {}, picker->segmentRect(c.index).center());
        EXPECT_EQ(button->text(), c.title);
        auto* description = child<QLabel>(sheet, "modeDescription");
        EXPECT_EQ(description->text(), c.description);
        EXPECT_EQ(showsSignalHue(description->palette().color(QPalette::WindowText), red), c.red) << c.title;
        EXPECT_EQ(button->palette().color(QPalette::Highlight) == red, c.red) << c.title;
    }
}

TEST_F(RefOptionSheetsTest, ResetSheetResetsWithTheChosenModeAndClosesAtOnce) {
    repo->writeFile("a.txt", "dirty\n");
    ResetCommitSheet sheet(*store, commitOf(first));
    present(sheet);
    auto* picker = child<SegmentedControl>(sheet, "resetModePicker");
    QTest::mouseClick(picker, Qt::LeftButton, {}, picker->segmentRect(2).center());

    QTest::keyClick(&sheet, Qt::Key_Return);

    EXPECT_FALSE(sheet.isVisible()) << "no confirmation, even for a hard reset";
    ASSERT_TRUE(waitFor([&] { return !toasts.isEmpty(); }));
    EXPECT_EQ(toasts.last().title, QStringLiteral("Reset (Hard) to ") + first.left(7));
    EXPECT_EQ(repo->head(), first);
    EXPECT_EQ(repo->readFile("a.txt"), "one\n");
}

TEST_F(RefOptionSheetsTest, ResetSheetWithoutARepositoryNamesHeadAndOnlyCloses) {
    const Commit commit = commitOf(first);
    store->setActiveRepositoryID(std::nullopt);
    ResetCommitSheet sheet(*store, commit);
    present(sheet);
    EXPECT_EQ(child<QLabel>(sheet, "sheetTitle")->text(), QStringLiteral("Reset \u201CHEAD\u201D to ") + first.left(7));
    QTest::mouseClick(child<QPushButton>(sheet, "resetButton"), Qt::LeftButton);
    EXPECT_FALSE(sheet.isVisible());
    settle();
    EXPECT_EQ(repo->head(), second);
    EXPECT_TRUE(toasts.isEmpty());
}

TEST_F(RefOptionSheetsTest, EscapeClosesEachSheetWithoutActing) {
    const std::vector<std::function<std::unique_ptr<QDialog>()>> sheets{
        [&] { return std::make_unique<ResetCommitSheet>(*store, commitOf(first)); },
        [&] { return std::make_unique<CreateTagSheet>(*store, commitOf(first)); },
        [&] { return std::make_unique<RenameBranchSheet>(*store, store->activeRepository()->branches.first()); },
    };
    for (const auto& make : sheets) {
        const auto sheet = make();
        present(*sheet);
        QTest::keyClick(sheet.get(), Qt::Key_Escape);
        EXPECT_FALSE(sheet->isVisible()) << sheet->objectName().toStdString();
    }
    settle();
    EXPECT_EQ(repo->head(), second);
    EXPECT_TRUE(repo->tags().isEmpty());
    EXPECT_EQ(repo->branches(), QStringList{"main"});
    EXPECT_TRUE(toasts.isEmpty());
}

TEST_F(RefOptionSheetsTest, TagSheetEnablesCreateOnlyForAUsableName) {
    CreateTagSheet sheet(*store, commitOf(first));
    present(sheet);
    EXPECT_EQ(child<QLabel>(sheet, "sheetTitle")->text(), QStringLiteral("Create Tag at ") + first.left(7));
    auto* name = child<QLineEdit>(sheet, "tagNameField");
    auto* create = child<QPushButton>(sheet, "createTagButton");
    auto* problem = child<QLabel>(sheet, "tagNameProblem");
    struct Case { const char* typed; bool enabled; bool refused; };
    for (const Case& c : {Case{"", false, false}, Case{"   ", false, false}, Case{" -v1", false, true},
                          Case{"--delete", false, true}, Case{" v1.0 ", true, false}, Case{"a-b", true, false}}) {
        retype(*name, QString::fromUtf8(c.typed));
        EXPECT_EQ(create->isEnabled(), c.enabled) << c.typed;
        EXPECT_EQ(problem->isVisible(), c.refused) << c.typed;
    }
    retype(*name, "-x");
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_TRUE(sheet.isVisible()) << "Return does nothing while the name is refused";
}

TEST_F(RefOptionSheetsTest, TagSheetCreatesLightweightOrAnnotatedTags) {
    struct Case { const char* name; const char* message; const char* tagType; const char* contents; };
    for (const Case& c : {Case{" v1 ", "   ", "commit", nullptr}, Case{"v2", "  Release two  ", "tag", "Release two"}}) {
        toasts.clear();
        CreateTagSheet sheet(*store, commitOf(first));
        present(sheet);
        retype(*child<QLineEdit>(sheet, "tagNameField"), QString::fromUtf8(c.name));
        retype(*child<QLineEdit>(sheet, "tagMessageField"), QString::fromUtf8(c.message));
        QTest::mouseClick(child<QPushButton>(sheet, "createTagButton"), Qt::LeftButton);
        EXPECT_FALSE(sheet.isVisible());
        ASSERT_TRUE(waitFor([&] { return !toasts.isEmpty(); }));
        const QString tag = QString::fromUtf8(c.name).trimmed();
        EXPECT_EQ(toasts.last().title, "Created tag " + tag);
        EXPECT_EQ(repo->git({"cat-file", "-t", tag}), c.tagType);
        EXPECT_EQ(repo->git({"rev-parse", tag + "^{commit}"}), first);
        if (c.contents) {
            EXPECT_EQ(repo->git({"tag", "-l", "--format=%(contents)", tag}).trimmed(), c.contents);
        }
    }
}

TEST_F(RefOptionSheetsTest, RenameSheetWaitsForADifferentUsableName) {
    const Branch main = store->activeRepository()->branches.first();
    RenameBranchSheet sheet(*store, main);
    present(sheet);
    EXPECT_EQ(child<QLabel>(sheet, "currentNameLabel")->text(), "Current name: main");
    auto* name = child<QLineEdit>(sheet, "branchNameField");
    auto* rename = child<QPushButton>(sheet, "renameButton");
    EXPECT_EQ(name->text(), "main");
    EXPECT_FALSE(rename->isEnabled());
    struct Case { const char* typed; bool enabled; };
    for (const Case& c : {Case{"", false}, Case{"  ", false}, Case{"main ", true}, Case{"-main", false},
                          Case{"trunk", true}, Case{"main", false}}) {
        retype(*name, QString::fromUtf8(c.typed));
        EXPECT_EQ(rename->isEnabled(), c.enabled) << c.typed;
    }
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_TRUE(sheet.isVisible());
}

TEST_F(RefOptionSheetsTest, RenameSheetRenamesWithHyphensForInnerSpaces) {
    RenameBranchSheet sheet(*store, store->activeRepository()->branches.first());
    present(sheet);
    retype(*child<QLineEdit>(sheet, "branchNameField"), " release candidate ");
    QTest::keyClick(child<QLineEdit>(sheet, "branchNameField"), Qt::Key_Return);
    EXPECT_FALSE(sheet.isVisible());
    ASSERT_TRUE(waitFor([&] { return !toasts.isEmpty(); }));
    EXPECT_EQ(toasts.last().title, "Renamed main \u2192 release-candidate");
    EXPECT_EQ(repo->currentBranch(), "release-candidate");
}

} // namespace
