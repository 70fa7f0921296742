#include <gtest/gtest.h>

#include <QSet>

#include "Core/Models/WorkingCopyModels.h"
#include "RawValueChecks.h"

TEST(FileChange, SplitsItsPathIntoNameDirectoryAndExtension) {
    struct Case { QString path; QString fileName; QString directory; QString extension; };
    const Case cases[] = {
        {"docs/guide/intro.md", "intro.md", "docs/guide", "md"},
        {"README.md", "README.md", "", "md"},
        {"assets/Logo.SVG", "Logo.SVG", "assets", "svg"},
        {"Makefile", "Makefile", "", ""},
        {"dist/archive.tar.gz", "archive.tar.gz", "dist", "gz"},
        {"notes.", "notes.", "", ""},
        {"config/.gitignore", ".gitignore", "config", ""},
        {"vendor/lib/", "lib", "vendor", ""},
        {"photos/Été.JPÉG", "Été.JPÉG", "photos", "jpég"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const FileChange change{.path = c.path};
        EXPECT_EQ(change.fileName(), c.fileName);
        EXPECT_EQ(change.directoryPath(), c.directory);
        EXPECT_EQ(change.fileExtension(), c.extension);
    }
}

TEST(FileChange, OffersThePictureComparisonForImagesAndSvgFiles) {
    struct Case { QString path; bool isBinaryImage; bool isSVG; bool visual; };
    const Case cases[] = {
        {"assets/Logo.SVG", false, true, true},
        {"assets/photo.png", true, false, true},
        {"src/main.cpp", false, false, false},
        {"icons.svg/readme.txt", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const FileChange change{.path = c.path, .isBinaryImage = c.isBinaryImage};
        EXPECT_EQ(change.isSVG(), c.isSVG);
        EXPECT_EQ(change.supportsVisualImageDiff(), c.visual);
    }
}

TEST(FileChange, EqualityCoversIdentityHunksAndOptionalPaths) {
    const FileChange change{.path = "a.txt", .status = FileStatus::renamed, .additions = 3,
                            .hunks = {DiffHunk{.header = "@@ -1 +1 @@"}}};
    const FileChange copy = change;
    EXPECT_EQ(copy, change);
    EXPECT_EQ(qHash(copy), qHash(change));
    EXPECT_EQ(QSet<FileChange>({change, copy}).size(), 1);

    FileChange otherId = change;
    otherId.id = QUuid::createUuid();
    EXPECT_NE(otherId, change);

    FileChange otherHunks = change;
    otherHunks.hunks.first().lines.append(DiffLine{.kind = DiffLine::Kind::addition, .newLineNumber = 1});
    EXPECT_NE(otherHunks, change);

    FileChange emptyOldPath = change;
    emptyOldPath.oldPath = QString();
    EXPECT_NE(emptyOldPath, change);

    EXPECT_NE(FileChange{}.id, FileChange{}.id) << "every record gets its own identity";
}

TEST(FileStatus, RawValuesAreTheCaseNamesMatchedExactly) {
    RawValueChecks::expectExactRoundTrip<FileStatus>(allFileStatusCases(), fileStatusFromRawValue);
    EXPECT_EQ(fileStatusFromRawValue(u"untracked"), FileStatus::untracked);
    EXPECT_FALSE(fileStatusFromRawValue(u"Untracked").has_value());
    EXPECT_FALSE(fileStatusFromRawValue(u"?").has_value());
}

TEST(FileStatus, ShowsLetterAndSymbol) {
    EXPECT_EQ(badgeLetter(FileStatus::renamed), "R");
    EXPECT_EQ(symbolName(FileStatus::renamed), "arrow.right.circle.fill");
    EXPECT_EQ(badgeLetter(FileStatus::conflicted), "!");
    EXPECT_EQ(symbolName(FileStatus::conflicted), "exclamationmark.triangle.fill");
    EXPECT_EQ(displayName(FileStatus::untracked), "Untracked");
}

TEST(DiffLayoutEnumerations, RawValuesAreTheShownTextsMatchedExactly) {
    RawValueChecks::expectExactRoundTrip<DiffLayoutMode>(allDiffLayoutModeCases(), diffLayoutModeFromRawValue);
    RawValueChecks::expectExactRoundTrip<WorkingCopyListMode>(allWorkingCopyListModeCases(),
                                                              workingCopyListModeFromRawValue);
    RawValueChecks::expectExactRoundTrip<IgnoreFileTarget>(allIgnoreFileTargetCases(), ignoreFileTargetFromRawValue);

    EXPECT_EQ(diffLayoutModeFromRawValue(u"Side-by-Side"), DiffLayoutMode::sideBySide);
    EXPECT_FALSE(diffLayoutModeFromRawValue(u"sideBySide").has_value());
    EXPECT_EQ(workingCopyListModeFromRawValue(u"Tree"), WorkingCopyListMode::tree);
    EXPECT_EQ(rawValue(IgnoreFileTarget::dockerignore), ".dockerignore");
    EXPECT_FALSE(ignoreFileTargetFromRawValue(u"dockerignore").has_value());
}
