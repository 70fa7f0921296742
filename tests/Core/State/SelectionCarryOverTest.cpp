/*
 * Checks which file or commit is selected after a reload, given what was remembered of the old
 * selection. Files are looked up by path and side, commits by SHA, and each answer is compared as
 * the id of the expected record. The tests therefore rely on every FileChange and Commit coming
 * with an id of its own.
 */
#include <gtest/gtest.h>

#include "Core/State/SelectionCarryOver.h"

namespace {

FileChange file(const QString& path, bool isStaged) {
    return FileChange{.path = path, .isStaged = isStaged};
}

Commit commit(const QString& sha) {
    Commit result;
    result.sha = sha;
    return result;
}

TEST(SelectionCarryOver, FilesFollowTheirPathAndSide) {
    const auto a = file("a.txt", false), aStaged = file("a.txt", true), bStaged = file("b.txt", true),
               c = file("c.txt", false), cStaged = file("c.txt", true);
    struct Case {
        const char* what;
        QList<FileChange> files;
        std::optional<RememberedFileSelection> remembered;
        std::optional<QUuid> expected;
    };
    // The order of each list matters. In the first case b.txt stands before a.txt, so falling back
    // to the first file would give the wrong id, and only following the path to the staged side
    // gives the right one.
    const Case cases[] = {
        {"the selected unstaged file was staged: it is followed to the staged side",
         {bStaged, aStaged}, RememberedFileSelection{"a.txt", false}, aStaged.id},
        {"a file changed on both sides keeps the side that was selected",
         {aStaged, a}, RememberedFileSelection{"a.txt", false}, a.id},
        {"the same, selected on its staged side", {a, aStaged}, RememberedFileSelection{"a.txt", true}, aStaged.id},
        {"the selected file was committed: the first unstaged file", {cStaged, c},
         RememberedFileSelection{"a.txt", false}, c.id},
        {"only staged files are left: the first of them", {bStaged, cStaged},
         RememberedFileSelection{"a.txt", false}, bStaged.id},
        {"nothing was selected: the first unstaged file", {bStaged, c}, std::nullopt, c.id},
        {"a clean working copy", {}, RememberedFileSelection{"a.txt", false}, std::nullopt},
    };
    // The loop's c hides the FileChange of that name, which the table has already used by now.
    for (const Case& c : cases) EXPECT_EQ(carriedFileSelection(c.files, c.remembered), c.expected) << c.what;
}

TEST(SelectionCarryOver, CommitsFollowTheirSHA) {
    const auto newest = commit("c3"), selected = commit("c2"), oldest = commit("c1");
    // The remembered commit stands in the middle, so neither taking the first nor taking the last
    // would pass.
    EXPECT_EQ(carriedCommitSelection({newest, selected, oldest}, QStringLiteral("c2")), selected.id)
        << "a new commit on top leaves the selection where it was";
    EXPECT_EQ(carriedCommitSelection({newest, oldest}, QStringLiteral("c2")), newest.id)
        << "reset away (or older than the loaded history): the newest commit";
    EXPECT_EQ(carriedCommitSelection({newest, oldest}, std::nullopt), newest.id);
    EXPECT_EQ(carriedCommitSelection({}, QStringLiteral("c2")), std::nullopt);
}

} // namespace
