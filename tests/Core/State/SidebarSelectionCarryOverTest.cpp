/*
 * Checks that a sidebar selection made before a reload is carried to the same record after it,
 * although the reload gave that record a new id. The old id is looked up in the repository as it
 * was, and the matching record's id in the new one is the answer. Where there is no match, the
 * destination comes back unchanged.
 */
#include <gtest/gtest.h>

#include "Core/State/SidebarSelectionCarryOver.h"

TEST(SidebarSelectionCarryOver, FindsTheChosenRecordAgainByWhatStays) {
    // Stands in for a reload: the copy has the same records in the same order under fresh ids, so
    // index i means the same record in before and after.
    const auto reloaded = [](const RepositoryItem& item) {
        RepositoryItem copy = item;
        for (Branch& branch : copy.branches) branch.id = QUuid::createUuid();
        for (TagItem& tag : copy.tags) tag.id = QUuid::createUuid();
        for (SubmoduleItem& submodule : copy.submodules) submodule.id = QUuid::createUuid();
        return copy;
    };
    RepositoryItem before;
    // All three are named main. The case below picks the one on fork, at index 2, so a match by
    // name alone would stop at index 0, and one that ignored the remote's name at index 1.
    before.branches = {Branch{.name = "main"}, Branch{.name = "main", .isRemote = true, .remoteName = "origin"},
                       Branch{.name = "main", .isRemote = true, .remoteName = "fork"}};
    before.tags = {TagItem{.name = "v1"}, TagItem{.name = "v2"}};
    before.submodules = {SubmoduleItem{.name = "lib", .path = "vendor/lib"}};
    const RepositoryItem after = reloaded(before);

    struct Case {
        const char* name;
        RepoSidebarDestination destination;
        RepoSidebarDestination expected;
    };
    const QUuid gone = QUuid::createUuid();
    for (const Case& c : {
             Case{"local branch", RepoSidebarDestination::localBranch(before.branches[0].id),
                  RepoSidebarDestination::localBranch(after.branches[0].id)},
             Case{"the remote's own branch", RepoSidebarDestination::remoteBranch(before.branches[2].id),
                  RepoSidebarDestination::remoteBranch(after.branches[2].id)},
             Case{"tag", RepoSidebarDestination::tag(before.tags[1].id), RepoSidebarDestination::tag(after.tags[1].id)},
             Case{"submodule", RepoSidebarDestination::submodule(before.submodules[0].id),
                  RepoSidebarDestination::submodule(after.submodules[0].id)},
             Case{"a record no longer loaded", RepoSidebarDestination::tag(gone), RepoSidebarDestination::tag(gone)},
             Case{"no record", RepoSidebarDestination::stashes(), RepoSidebarDestination::stashes()},
         }) {
        EXPECT_EQ(carriedSidebarSelection(c.destination, before, after), c.expected) << c.name;
    }

    RepositoryItem withoutTag = after;
    // This drops v1, whose id is still known in before but has no counterpart any more, unlike the
    // id in gone, which neither side knows.
    withoutTag.tags.removeFirst();
    const auto deleted = RepoSidebarDestination::tag(before.tags[0].id);
    EXPECT_EQ(carriedSidebarSelection(deleted, before, withoutTag), deleted) << "a tag deleted meanwhile";
}
