// The library's pure rules: sort orders, folder sections, the content chooser, header texts and the change
// texts of rows and cards.

#include "UI/Repositories/LibraryContentChoice.h"
#include "UI/Repositories/LibraryHeaderText.h"
#include "UI/Repositories/LibrarySections.h"
#include "UI/Repositories/RepositoryChangeText.h"
#include "UI/Repositories/RepositorySortOrder.h"

#include "Core/Models/CanonicalUuid.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// Every item gets the same date, so tests start from a tie on activity and change only what they
// are about. The path is made from the name, so items that share a name need a path of their own.
RepositoryItem repositoryItem(const QString& name, std::optional<QUuid> folder = std::nullopt) {
    return RepositoryItem{.name = name, .localPath = "/src/" + name, .logicalFolderID = folder,
                          .lastActivity = QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC)};
}

// The first files are the conflicted ones: changes(5, 3) gives f0 to f2 conflicted and f3 and f4
// modified. The paths differ, which matters because the change texts count files by path.
QList<FileChange> changes(int count, int conflicted = 0) {
    QList<FileChange> files;
    for (int index = 0; index < count; ++index)
        files.append(FileChange{.path = QString("f%1").arg(index),
                                .status = index < conflicted ? FileStatus::conflicted : FileStatus::modified});
    return files;
}

QStringList names(const QList<RepositoryItem>& repositories) {
    QStringList result;
    for (const RepositoryItem& item : repositories) result.append(item.name);
    return result;
}

TEST(RepositorySortOrder, RawValuesAreExactAndUnknownTextSortsAToZ) {
    // The raw value is the text kept in the settings, so changing a character would turn a saved
    // choice into an unknown one.
    EXPECT_EQ(rawValue(RepositorySortOrder::nameAscending), QString::fromUtf8("Name (A \u2192 Z)"));
    EXPECT_EQ(rawValue(RepositorySortOrder::nameDescending), QString::fromUtf8("Name (Z \u2192 A)"));
    // Each order must survive being written and read back.
    for (const RepositorySortOrder order : allRepositorySortOrders())
        EXPECT_EQ(repositorySortOrderFromRawValue(rawValue(order)), order);
    // Near misses that must not be accepted: an ASCII arrow, other capitals, a trailing space and
    // a dash for the arrow. Matching is exact, and the fallback is a separate step.
    for (const char* stored : {"", "Name (A -> Z)", "name (a \u2192 z)", "Recently Active ", "Name (A \u2013 Z)"}) {
        EXPECT_FALSE(repositorySortOrderFromRawValue(QString::fromUtf8(stored))) << stored;
        // Reading gives no value for unknown text; only the resolving function turns that into A
        // to Z.
        EXPECT_EQ(resolvedRepositorySortOrder(QString::fromUtf8(stored)), RepositorySortOrder::nameAscending) << stored;
    }
}

TEST(RepositorySortOrder, SortsByEachOrderStably) {
    RepositoryItem alpha = repositoryItem("alpha");
    // The capital is deliberate: by character code "Beta" would come before "alpha", so the
    // expected lists hold only if case is ignored.
    RepositoryItem beta = repositoryItem("Beta");
    RepositoryItem gamma = repositoryItem("gamma");
    // Beta is now dated 3 January 2026 and alpha 1 January, while gamma goes back to 27 December
    // 2025.
    beta.lastActivity = alpha.lastActivity.addDays(2);
    gamma.lastActivity = alpha.lastActivity.addDays(-5);  // the oldest
    // One change for Beta, three for gamma and none for alpha, so the order by changes has no tie.
    beta.workingCopyFiles = changes(1);
    gamma.workingCopyFiles = changes(3);
    gamma.isFavorite = true;
    const QList<RepositoryItem> library{gamma, alpha, beta};

    struct Case {
        RepositorySortOrder order;
        QStringList expected;
    };
    // With favourites first, gamma leads as the only favourite and the other two follow by name.
    for (const Case& c : {Case{RepositorySortOrder::nameAscending, {"alpha", "Beta", "gamma"}},
                          Case{RepositorySortOrder::nameDescending, {"gamma", "Beta", "alpha"}},
                          Case{RepositorySortOrder::recentActivity, {"Beta", "alpha", "gamma"}},
                          Case{RepositorySortOrder::mostChanges, {"gamma", "Beta", "alpha"}},
                          Case{RepositorySortOrder::favoritesFirst, {"gamma", "alpha", "Beta"}}}) {
        EXPECT_EQ(names(sortedRepositories(library, c.order)), c.expected) << rawValue(c.order).toStdString();
    }
}

TEST(RepositorySortOrder, TiesFallBackToNameAndCaseOnlyNamesKeepLibraryOrder) {
    RepositoryItem zed = repositoryItem("zed");
    RepositoryItem abc = repositoryItem("abc");
    RepositoryItem upper = repositoryItem("Kelvo");
    RepositoryItem lower = repositoryItem("kelvo");
    // The paths tell the two apart where their names count as equal.
    upper.localPath = "/first";
    lower.localPath = "/second";
    // "Kelvo" stands before "kelvo" here, and that is the order a stable sort has to keep.
    const QList<RepositoryItem> library{zed, upper, abc, lower};
    // Same date, same changes, no favourites: every order falls back to A to Z, except Z to A, which is not a
    // reversal: the two "kelvo" keep their library order there too.
    for (const RepositorySortOrder order : {RepositorySortOrder::nameAscending, RepositorySortOrder::recentActivity,
                                            RepositorySortOrder::mostChanges, RepositorySortOrder::favoritesFirst}) {
        const auto sorted = sortedRepositories(library, order);
        EXPECT_EQ(names(sorted), (QStringList{"abc", "Kelvo", "kelvo", "zed"})) << rawValue(order).toStdString();
    }
    const auto descending = sortedRepositories(library, RepositorySortOrder::nameDescending);
    EXPECT_EQ(names(descending), (QStringList{"zed", "Kelvo", "kelvo", "abc"}));
    // Reversing the ascending list would put "/second" here. Z to A has to compare the other way
    // round and leave equal names alone.
    EXPECT_EQ(descending[1].localPath, "/first");
}

TEST(LibrarySections, FollowDisplayedFolderOrderWithUngroupedLast) {
    const LogicalFolder work{.name = "Work", .symbolName = "briefcase", .tint = FolderTint::coral};
    const LogicalFolder play{.name = "Play", .symbolName = "gamecontroller"};
    const LogicalFolder empty{.name = "Empty"};
    // An id that belongs to no folder in the list, as is left behind when a folder is deleted.
    const QUuid deleted = QUuid::createUuid();
    const QList<RepositoryItem> listed{repositoryItem("b-work", work.id), repositoryItem("loose"), repositoryItem("a-work", work.id),
                                       repositoryItem("play", play.id), repositoryItem("orphan", deleted)};

    // Sections follow the order of the folders passed in. Empty is passed too but gets no section,
    // so two folders and "Ungrouped" make three.
    const auto sections = groupedSections(listed, {play, empty, work}, RepositorySortOrder::nameAscending);
    ASSERT_EQ(sections.size(), 3);
    // The section's id is the folder's id as text. The view remembers collapsed sections under it,
    // so it has to stay the same from one build to the next.
    EXPECT_EQ(sections[0].id, CanonicalUuid::toText(play.id));
    EXPECT_EQ(sections[0].title, "Play");
    EXPECT_EQ(sections[1].title, "Work");
    EXPECT_EQ(sections[1].symbolName, "briefcase");
    EXPECT_EQ(names(sections[1].repos), (QStringList{"a-work", "b-work"}));
    // A repository whose folder is gone is listed, under "Ungrouped", rather than lost from the grouped list.
    EXPECT_EQ(sections[2].id, "__ungrouped__");
    // The ungrouped section has no folder behind it, so code that needs one must check for it
    // first.
    EXPECT_FALSE(sections[2].folder);
    EXPECT_EQ(sections[2].title, "Ungrouped");
    EXPECT_EQ(sections[2].symbolName, "tray");
    EXPECT_EQ(names(sections[2].repos), (QStringList{"loose", "orphan"}));

    // "Ungrouped" is not a fixed entry: it is missing for an empty list, and also below, where
    // each repository has a folder.
    EXPECT_TRUE(groupedSections({}, {play, work}, RepositorySortOrder::nameAscending).isEmpty());
    const auto foldersOnly = groupedSections({repositoryItem("w", work.id)}, {play, work}, RepositorySortOrder::nameAscending);
    ASSERT_EQ(foldersOnly.size(), 1);
    EXPECT_EQ(foldersOnly[0].title, "Work");
}

// Each section lists its folder's repositories exactly as sorting them alone would, under every order, with
// names that differ only in case, equal dates and counts, and repositories whose folder is gone.
TEST(LibrarySections, EachSectionIsOrderedAsItsRepositoriesSortedAlone) {
    const QList<LogicalFolder> folders{LogicalFolder{.name = "Work"}, LogicalFolder{.name = "Play"},
                                       LogicalFolder{.name = "Empty"}};
    // Four places in turn: two real folders, no folder, and an id that no folder has. The last two
    // must both end up under "Ungrouped".
    const QList<std::optional<QUuid>> places{folders[0].id, folders[1].id, std::nullopt, QUuid::createUuid()};
    // Pairs that differ only in case or in an accent, where the comparison of names is most likely
    // to tie or to vary.
    const QStringList stems{"kelvo", "Kelvo", "api", "Zed", "éclair", "eclair", "b"};
    QList<RepositoryItem> library;
    for (int index = 0; index < 60; ++index) {
        // Every fourth name stays bare and the others get "-x": index 0 gives "kelvo" and index 1
        // "Kelvo-x". As 7 and 4 have no common factor, the places come up equally often, 15 times
        // each; indexes 0 to 3 pick places 0, 3, 2 and 1.
        RepositoryItem repository = repositoryItem(stems[index % stems.size()] + (index % 4 == 0 ? "" : "-x"),
                                                   places[(index * 7) % places.size()]);
        repository.localPath = QString("/src/%1").arg(index);  // tells apart repositories of one name
        // Only five different times for sixty repositories, so twelve share each one and ties are
        // common.
        repository.lastActivity = repository.lastActivity.addSecs(60 * (index % 5));
        repository.isFavorite = index % 3 == 0;
        // The count runs in step with the place: Work's repositories have no changes, Play's have
        // three, and "Ungrouped" mixes one and two. Sorting by changes thus falls back to the name
        // throughout Work and Play.
        repository.workingCopyFiles = changes(index % 4);
        library.append(repository);
    }
    for (const RepositorySortOrder order : allRepositorySortOrders()) {
        const auto sections = groupedSections(library, folders, order);
        // Work, Play and "Ungrouped"; the third folder holds nothing and is left out.
        ASSERT_EQ(sections.size(), 3) << rawValue(order).toStdString();
        for (const RepoFolderGroupSection& section : sections) {
            QList<RepositoryItem> members;
            // Members are collected in library order, because a stable sort leaves ties in the
            // order they came in. Any other order here could differ from the section without
            // either being wrong.
            for (const RepositoryItem& repository : library) {
                const bool inFolder = section.folder && repository.logicalFolderID == section.folder->id;
                // Checking two ids is enough, as no repository is placed in the third folder.
                const bool ungrouped = !section.folder && (!repository.logicalFolderID ||
                                                           (*repository.logicalFolderID != folders[0].id &&
                                                            *repository.logicalFolderID != folders[1].id));
                if (inFolder || ungrouped) members.append(repository);
            }
            // Compares by path, since several repositories share a name and a swap between them
            // would not show.
            const auto paths = [](const QList<RepositoryItem>& repositories) {
                QStringList result;
                for (const RepositoryItem& repository : repositories) result.append(repository.localPath);
                return result;
            };
            EXPECT_EQ(paths(section.repos), paths(sortedRepositories(members, order)))
                << rawValue(order).toStdString() << ", " << section.title.toStdString();
        }
    }
}

TEST(LibrarySections, GroupingOnlyForBroadFiltersWithFolders) {
    const QList<LogicalFolder> folders{LogicalFolder{.name = "Work"}};
    struct Case {
        LibraryFilter filter;
        // Chooses between the list above and an empty one, so the filter and the presence of
        // folders are tested apart.
        bool withFolders;
        bool expected;
    };
    // Both conditions are needed: "all" fails without folders, while the narrower filters and the
    // hosting tabs fail even with one.
    for (const Case& c : {Case{LibraryFilter::all(), true, true}, Case{LibraryFilter::favorites(), true, true},
                          Case{LibraryFilter::dirty(), true, true}, Case{LibraryFilter::all(), false, false},
                          Case{LibraryFilter::ungrouped(), true, false}, Case{LibraryFilter::folder(folders[0].id), true, false},
                          Case{LibraryFilter::github(), true, false}, Case{LibraryFilter::gitlab(), true, false}}) {
        EXPECT_EQ(supportsGroupingToggle(c.filter, c.withFolders ? folders : QList<LogicalFolder>{}), c.expected)
            << int(c.filter.kind()) << " " << c.withFolders;
    }
}

TEST(LibraryContentChoice, FirstRuleThatAppliesWins) {
    using K = LibraryContentKind;
    struct Case {
        LibraryContentInputs inputs;
        K expected;
    };
    // The inputs carry no list of folders, so any id will do; what counts is that the filter is of
    // the folder kind.
    const auto folder = LibraryFilter::folder(QUuid::createUuid());
    // Each case also sets flags that a later rule would accept, so the order of the rules is
    // tested. GitHub wins with the same first two flags that give the welcome view elsewhere.
    // Sections need the third and fourth flags together; with only one of them, the last flag
    // decides between cards and rows.
    for (const Case& c : {
             Case{{LibraryFilter::github(), true, true, false, true, false}, K::githubTab},
             Case{{LibraryFilter::gitlab(), false, false, true, true, true}, K::gitlabTab},
             Case{{LibraryFilter::all(), true, true, true, true, false}, K::welcome},
             Case{{folder, true, true, false, true, false}, K::welcome},
             Case{{LibraryFilter::favorites(), false, true, true, true, false}, K::noMatches},
             Case{{LibraryFilter::all(), false, false, true, true, true}, K::sections},
             Case{{LibraryFilter::all(), false, false, true, false, false}, K::rows},
             Case{{LibraryFilter::all(), false, false, false, true, true}, K::cards},
             Case{{folder, false, false, false, true, false}, K::rows},
         }) {
        EXPECT_EQ(chooseLibraryContent(c.inputs), c.expected) << int(c.expected);
    }
}

TEST(LibraryContentChoice, ScrollIdentityChangesWithFilterSortAndLayoutButNotSearch) {
    const QString sort = rawValue(RepositorySortOrder::nameAscending);
    // The identity stands for the place the list is scrolled to: while it stays equal the position
    // is kept, and a new one starts at the top. The search text is not among the arguments, so
    // searching cannot change it.
    const auto rows = libraryScrollIdentity(LibraryContentKind::rows, LibraryFilter::all(), false, sort);
    // Equal inputs must give an equal identity, or a mere refresh would lose the user's place.
    EXPECT_EQ(rows, libraryScrollIdentity(LibraryContentKind::rows, LibraryFilter::all(), false, sort));
    EXPECT_NE(rows, libraryScrollIdentity(LibraryContentKind::rows, LibraryFilter::dirty(), false, sort));
    EXPECT_NE(rows, libraryScrollIdentity(LibraryContentKind::rows, LibraryFilter::all(), false, "Recently Active"));
    EXPECT_NE(rows, libraryScrollIdentity(LibraryContentKind::cards, LibraryFilter::all(), true, sort));
    // Two folder filters are of the same kind, so the folder's id has to be part of the identity.
    EXPECT_NE(libraryScrollIdentity(LibraryContentKind::rows, LibraryFilter::folder(QUuid::createUuid()), false, sort),
              libraryScrollIdentity(LibraryContentKind::rows, LibraryFilter::folder(QUuid::createUuid()), false, sort));
    // Grouped content is of the sections kind in both layouts, so the layout flag must count in
    // its own right.
    EXPECT_NE(libraryScrollIdentity(LibraryContentKind::sections, LibraryFilter::all(), false, sort),
              libraryScrollIdentity(LibraryContentKind::sections, LibraryFilter::all(), true, sort));
}

TEST(LibraryHeaderText, TitlesAndSubtitlesPerFilter) {
    LogicalFolder work{.name = "Work"};
    LogicalFolder described{.name = "Clients", .subtitle = "Paid work"};
    RepositoryItem dirty = repositoryItem("dirty", work.id);
    dirty.workingCopyFiles = changes(2);
    // Two repositories in Work, one of them with changes, and one outside it. Both users start out
    // unset, which stands for being signed out.
    LibraryHeaderInputs inputs{LibraryFilter::all(), {work, described}, {repositoryItem("a", work.id), dirty, repositoryItem("b")},
                               std::nullopt, std::nullopt, "git.example.org"};

    struct Case {
        LibraryFilter filter;
        const char* title;
        const char* subtitle;
    };
    // Shared by the filters that belong neither to a folder nor to a hosting service.
    const char* organize = "Organize repositories into folders regardless of disk path";
    // Work reads "2 repositories" with 1 changed because "b" lies outside it. Clients shows its
    // own subtitle in place of a count, and an id without a folder falls back to the title
    // "Folder" and a count of 0.
    for (const Case& c : {Case{LibraryFilter::all(), "All Repositories", organize},
                          Case{LibraryFilter::favorites(), "Favorites", organize},
                          Case{LibraryFilter::dirty(), "Repositories with Changes", organize},
                          Case{LibraryFilter::ungrouped(), "Ungrouped Repositories", organize},
                          Case{LibraryFilter::github(), "GitHub Repositories", "Sign in to browse and clone your GitHub repositories"},
                          Case{LibraryFilter::gitlab(), "GitLab Projects", "Sign in to browse and clone your GitLab projects"},
                          Case{LibraryFilter::folder(work.id), "Work", "2 repositories \u00B7 1 with changes"},
                          Case{LibraryFilter::folder(described.id), "Clients", "Paid work"},
                          Case{LibraryFilter::folder(QUuid::createUuid()), "Folder", "0 repositories"}}) {
        // Only the filter changes between cases, so each difference in the texts comes from it.
        inputs.filter = c.filter;
        EXPECT_EQ(libraryHeaderTitle(inputs), QString::fromUtf8(c.title)) << c.title;
        EXPECT_EQ(libraryHeaderSubtitle(inputs), QString::fromUtf8(c.subtitle)) << c.title;
    }

    // Covers the singular, and that the part about changes is dropped when there are none.
    inputs.repositories = {repositoryItem("only", work.id)};
    inputs.filter = LibraryFilter::folder(work.id);
    EXPECT_EQ(libraryHeaderSubtitle(inputs), "1 repository");

    // Both users are signed in together, so each tab must pick its own; only the GitLab text also
    // names the host.
    inputs.githubUser = GitHubUser{.login = "octo"};
    inputs.gitlabUser = GitLabUser{.username = "fox"};
    inputs.filter = LibraryFilter::github();
    EXPECT_EQ(libraryHeaderSubtitle(inputs), QString::fromUtf8("Remote repositories for @octo \u00B7 Click Clone or Open Local"));
    inputs.filter = LibraryFilter::gitlab();
    EXPECT_EQ(libraryHeaderSubtitle(inputs),
              QString::fromUtf8("Remote projects for @fox on git.example.org \u00B7 Click Clone or Open Local"));
}

TEST(RepositoryChangeText, RowsAndCardsSayWhatChanged) {
    using Tone = RepositoryChangeIndicator::Tone;
    struct Case {
        int files;
        int conflicted;
        bool isMissing;
        RepositoryChangeIndicator row;
        RepositoryChangeIndicator card;
    };
    // The row counts conflicts once there are any, while the card keeps counting all changed files
    // and shows the conflict by tone alone: 5 files with 3 conflicts give "3 conflicts" and "5
    // changes". A missing folder outranks both, even with a conflict present.
    for (const Case& c : {Case{0, 0, false, {Tone::clean, "Clean"}, {Tone::clean, ""}},
                          Case{2, 0, false, {Tone::changed, "2 changed"}, {Tone::changed, "2 changes"}},
                          Case{5, 3, false, {Tone::conflicted, "3 conflicts"}, {Tone::conflicted, "5 changes"}},
                          Case{1, 1, false, {Tone::conflicted, "1 conflict"}, {Tone::conflicted, "1 change"}},
                          Case{2, 1, true, {Tone::missing, "Folder Missing"}, {Tone::missing, "Folder Missing"}}}) {
        RepositoryItem item = repositoryItem("r");
        item.workingCopyFiles = changes(c.files, c.conflicted);
        EXPECT_EQ(rowChangeIndicator(item, c.isMissing), c.row) << c.files << "/" << c.conflicted << "/" << c.isMissing;
        EXPECT_EQ(cardChangeIndicator(item, c.isMissing), c.card) << c.files << "/" << c.conflicted << "/" << c.isMissing;
    }

    RepositoryItem partlyStaged = repositoryItem("r");
    partlyStaged.workingCopyFiles = changes(2);
    // f0 is now listed twice, once for its staged side and once for the other. Three entries but
    // two paths, so both texts must still say 2.
    partlyStaged.workingCopyFiles.append(FileChange{.path = "f0", .isStaged = true});
    EXPECT_EQ(rowChangeIndicator(partlyStaged, false), (RepositoryChangeIndicator{Tone::changed, "2 changed"})) << "files, not sides";
    EXPECT_EQ(cardChangeIndicator(partlyStaged, false), (RepositoryChangeIndicator{Tone::changed, "2 changes"}));
}

}  // namespace
