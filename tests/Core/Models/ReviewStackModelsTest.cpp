#include <gtest/gtest.h>

#include "Core/Models/KelvoTheme.h"
#include "Core/Models/ReviewStackModels.h"
#include "Core/Platform/StandardColors.h"

TEST(RichDiffKind, DetectsTheKindFromTheLastComponentsExtension) {
    struct Case {
        const char* path;
        RichDiffKind kind;
        const char* label;
    };
    const QList<Case> cases = {
        {"README.MD", RichDiffKind::markdown(), "Preview"},
        {"docs/guide.markdown", RichDiffKind::markdown(), "Preview"},
        {"site/page.mdx", RichDiffKind::markdown(), "Preview"},
        {"package.json", RichDiffKind::structuredJSON(), "Structured"},
        {"tsconfig.jsonc", RichDiffKind::structuredJSON(), "Structured"},
        {"map.geojson", RichDiffKind::structuredJSON(), "Structured"},
        {"l10n/app_en.arb", RichDiffKind::structuredJSON(), "Structured"},
        {".github/workflows/ci.yml", RichDiffKind::structuredYAML(), "Structured"},
        {"deploy.YAML", RichDiffKind::structuredYAML(), "Structured"},
        {"data.Csv", RichDiffKind::tabularCSV(u','), "Table"},
        {"export.tsv", RichDiffKind::tabularCSV(u'\t'), "Table"},
        {"archive.csv.gz", RichDiffKind::none(), "Preview"},
        {"Makefile", RichDiffKind::none(), "Preview"},
        {"notes.md/Makefile", RichDiffKind::none(), "Preview"},
        {"trailing.", RichDiffKind::none(), "Preview"},
        {"", RichDiffKind::none(), "Preview"},
    };
    for (const Case& c : cases) {
        const RichDiffKind detected = RichDiffKind::detect(QString::fromUtf8(c.path));
        EXPECT_EQ(detected, c.kind) << c.path;
        EXPECT_EQ(detected.previewLabel(), QString::fromUtf8(c.label)) << c.path;
    }
}

TEST(RichDiffKind, TablesWithDifferentDelimitersDiffer) {
    EXPECT_NE(RichDiffKind::tabularCSV(u','), RichDiffKind::tabularCSV(u'\t'));
    EXPECT_EQ(RichDiffKind::tabularCSV(u'\t').delimiter(), QChar(u'\t'));
    EXPECT_EQ(RichDiffKind::markdown().delimiter(), std::nullopt);
}

TEST(PRChangedFile, MapsTheServicesStatusWord) {
    struct Case {
        const char* status;
        FileStatus mapped;
    };
    for (const Case& c : {Case{"Added", FileStatus::added}, Case{"NEW", FileStatus::added},
                          Case{"removed", FileStatus::deleted}, Case{"deleted", FileStatus::deleted},
                          Case{"renamed", FileStatus::renamed}, Case{"copied", FileStatus::modified},
                          Case{"changed", FileStatus::modified}, Case{"", FileStatus::modified}}) {
        PRChangedFile file;
        file.status = QString::fromUtf8(c.status);
        EXPECT_EQ(file.mappedFileStatus(), c.mapped) << c.status;
    }
}

TEST(PRChangedFile, SplitsItsPath) {
    struct Case {
        const char* filename;
        const char* fileNameOnly;
        const char* directoryPath;
    };
    for (const Case& c : {Case{"src/app/main.c", "main.c", "src/app"}, Case{"main.c", "main.c", ""},
                          Case{"./main.c", "main.c", ""}}) {
        PRChangedFile file;
        file.filename = QString::fromUtf8(c.filename);
        EXPECT_EQ(file.fileNameOnly(), QString::fromUtf8(c.fileNameOnly)) << c.filename;
        EXPECT_EQ(file.directoryPath(), QString::fromUtf8(c.directoryPath)) << c.filename;
    }
}

TEST(StackedBranchNode, NeedsRestackOnlyWhenBehindItsParentAndNotTrunk) {
    struct Case {
        bool isTrunk;
        int behind;
        bool needsRestack;
    };
    for (const Case& c : {Case{true, 3, false}, Case{false, 0, false}, Case{false, 1, true}}) {
        StackedBranchNode node;
        node.branchName = "feature";
        node.isTrunk = c.isTrunk;
        node.commitsBehindParent = c.behind;
        EXPECT_EQ(node.needsRestack(), c.needsRestack) << "trunk " << c.isTrunk << ", behind " << c.behind;
    }
}

TEST(StackedBranchNode, IdentityIsTheBranchName) {
    StackedBranchNode first;
    first.branchName = "feature/a";
    first.commitsAheadOfParent = 1;
    StackedBranchNode second = first;
    second.commitsAheadOfParent = 4;
    EXPECT_EQ(first.id(), second.id());
    EXPECT_NE(first, second);
}

TEST(PRReviewVerdict, RawValuesAreTheReviewEventNames) {
    for (const PRReviewVerdict verdict : allPRReviewVerdictCases())
        EXPECT_EQ(prReviewVerdictFromRawValue(rawValue(verdict)), verdict) << rawValue(verdict).toStdString();
    EXPECT_EQ(prReviewVerdictFromRawValue(u"REQUEST_CHANGES"), PRReviewVerdict::requestChanges);
    EXPECT_EQ(prReviewVerdictFromRawValue(u"Request Changes"), std::nullopt);
    EXPECT_EQ(prReviewVerdictFromRawValue(u"approve"), std::nullopt);
}

TEST(PRReviewVerdict, TintsComeFromTheThemeAndTheAccent) {
    EXPECT_EQ(tint(PRReviewVerdict::approve), KelvoTheme::aquamarine());
    EXPECT_EQ(tint(PRReviewVerdict::comment), StandardColors::accent());
    EXPECT_EQ(tint(PRReviewVerdict::requestChanges), KelvoTheme::coralSignal());
}

TEST(FolderBatchRepoResult, StatusRawValuesRoundTrip) {
    for (const auto status : allFolderBatchRepoResultStatusCases())
        EXPECT_EQ(folderBatchRepoResultStatusFromRawValue(rawValue(status)), status);
    EXPECT_EQ(rawValue(FolderBatchRepoResult::Status::skipped), "Skipped");
    EXPECT_EQ(folderBatchRepoResultStatusFromRawValue(u"succeeded"), std::nullopt);
}
