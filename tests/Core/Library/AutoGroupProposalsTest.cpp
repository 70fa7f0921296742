/*
 * Exercises the grouping of repositories into proposed folders, both by shared name prefix and by
 * common parent directory. Small helpers build repositories from paths or bare names, and
 * summary() flattens proposals to sorted text lines that the tables compare. The prefix stage is
 * called directly with lists of names, while compute() runs a whole strategy over a library and
 * takes the known folders, a minimum member count and the home directory. Tests of order, ids or
 * folder links read the returned list itself, since summary() loses the order.
 */
#include <gtest/gtest.h>

#include "Core/Library/AutoGroupProposals.h"

#include <QDir>

namespace {

// A fixed home keeps results the same on each machine; the libraries passed with it hold no path
// below it.
const QString home = QStringLiteral("/home/tester");

// The name is what follows the last slash, so "~/Code/a" is named "a". Without a folder argument
// the repository counts as ungrouped.
RepositoryItem repository(const QString& localPath, std::optional<QUuid> folder = std::nullopt) {
    return RepositoryItem{.name = localPath.section(u'/', -1), .localPath = localPath, .logicalFolderID = folder};
}

// Gives each name a parent directory of its own, such as "/elsewhere/acme-api/acme-api", so that
// different names can be brought together by their spelling but not by their location.
QList<RepositoryItem> named(const QStringList& names) {
    QList<RepositoryItem> repositories;
    for (const QString& name : names) repositories.append(repository("/elsewhere/" + name + "/" + name));
    return repositories;
}

QStringList names(const QList<RepositoryItem>& repositories) {
    QStringList result;
    for (const RepositoryItem& item : repositories) result.append(item.name);
    return result;
}

// One line per proposal: "id | folder name | member names", in result order.
QStringList summary(const QList<AutoGroupProposal>& proposals) {
    QStringList lines;
    for (const AutoGroupProposal& proposal : proposals)
        lines.append(proposal.id + " | " + proposal.folderName + " | " + names(proposal.repositories).join(','));
    // The order of the proposals is lost here, but the members within a line keep theirs, so the
    // expected texts still check member order.
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Each row states the names, the minimum count and the expected summary lines. Members are
// expected sorted without regard to case, and delimiters become hyphens in the id: "foo_bar_a" and
// "foo.bar.b" give "prefix:foo-bar".
TEST(NamePrefixProposals, ClustersNamesByFirstTokenOrLeadingName) {
    struct Case {
        const char* label;
        QStringList names;
        int minRepoCount;
        QStringList expected;
    };
    // A cluster starts from shared leading tokens and may then take in names without a delimiter.
    // "acme-api" and "acme-web" form "acme", which "acmetools" joins because it begins with that
    // key; "uikitten" stays out of "ui" because a two-letter key is too short. The minimum is
    // tested after this step, so two clustered names plus one absorbed name satisfy a minimum of
    // three.
    const Case cases[] = {
        {"too few", {"acme-api"}, 2, {}},
        {"first token", {"acme-api", "acme-web"}, 2, {"prefix:acme | acme | acme-api,acme-web"}},
        {"common tokens and a member named like the prefix", {"foo-bar-api", "Foo-Bar", "foo-bar-web"}, 2,
         {"prefix:foo-bar | Foo-Bar | Foo-Bar,foo-bar-api,foo-bar-web"}},
        {"delimiters normalised", {"foo_bar_a", "foo.bar.b"}, 2, {"prefix:foo-bar | foo-bar | foo.bar.b,foo_bar_a"}},
        {"absorbed leftover", {"acme-api", "acme-web", "acmetools"}, 2,
         {"prefix:acme | acme | acme-api,acme-web,acmetools"}},
        {"short key never absorbs", {"ui-kit", "ui-docs", "uikitten"}, 2, {"prefix:ui | ui | ui-docs,ui-kit"}},
        {"leftover cluster", {"zetacore", "Zeta", "zetaboard"}, 2, {"prefix:zeta | Zeta | Zeta,zetaboard,zetacore"}},
        {"short leftover stays out", {"abc", "abcdef"}, 2, {}},
        {"one-letter first token", {"x-tools", "x-tools-cli"}, 2, {"prefix:x-tools | x-tools | x-tools,x-tools-cli"}},
        {"only delimiters", {"--", "-_-"}, 2, {}},
        {"minimum of three, nothing absorbed", {"acme-api", "acme-web"}, 3, {}},
        {"minimum of three, one absorbed", {"acme-api", "acme-web", "acmetools"}, 3,
         {"prefix:acme | acme | acme-api,acme-web,acmetools"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(summary(AutoGroupProposals::namePrefixProposals(named(c.names), {}, c.minRepoCount)), c.expected)
            << c.label;
}

// Both clusters show the folder name "x", so the id has to carry something more than the prefix;
// otherwise code that looks up proposals by id would mix the two up.
TEST(NamePrefixProposals, TwoClustersWithOnePrefixKeepApartIDs) {
    const auto proposals = AutoGroupProposals::namePrefixProposals(named({"x_abc", "x_abcd", "x.tools", "x.tools2"}), {}, 2);
    // The size is asserted first because indexing a shorter list would be out of range.
    ASSERT_EQ(proposals.size(), 2);
    EXPECT_NE(proposals[0].id, proposals[1].id);
    EXPECT_EQ(proposals[0].folderName, "x");
    EXPECT_EQ(proposals[1].folderName, "x");
}

// The folder is matched without regard to case: the prefix "foo-bar" finds "FOO-BAR", whose
// spelling and id the proposal takes over. The detail and the source keep the computed lower-case
// prefix.
TEST(NamePrefixProposals, AnExistingFolderNamesTheProposal) {
    const LogicalFolder folder{.name = "FOO-BAR"};
    const auto proposals = AutoGroupProposals::namePrefixProposals(named({"foo-bar-api", "foo-bar-web"}), {folder}, 2);
    ASSERT_EQ(proposals.size(), 1);
    EXPECT_EQ(proposals[0].folderName, "FOO-BAR");
    EXPECT_EQ(proposals[0].existingFolderID, folder.id);
    EXPECT_EQ(proposals[0].detail, "Prefix \u201Cfoo-bar*\u201D");
    EXPECT_EQ(proposals[0].source, AutoGroupSource::namePrefix("foo-bar*"));
}

TEST(AutoGroupProposals, SubfolderProposalsAndRootContainers) {
    // By parent directory, "~/Code" holds a and b, "~/Code/team" holds c and d, while "/" and the
    // home directory hold one each. "/" is never expected as a proposal, even at a minimum of 1.
    const QList<RepositoryItem> library{repository("~/Code/a"), repository("~/Code/b"), repository("~/Code/team/c"),
                                        repository("~/Code/team/d"), repository("/e"), repository("~/homeRepo")};
    struct Case {
        const char* label;
        AutoGroupStrategy strategy;
        int minRepoCount;
        QStringList expectedIDsInOrder;
    };
    // Ids contain the expanded home path although the library is written with "~", so the real
    // home directory is used both here and in the calls to compute().
    const QString code = "folder:" + QDir::homePath() + "/Code";
    const QString team = code + "/team";
    const QString homeID = "folder:" + QDir::homePath();
    for (const Case& c : {Case{"smart drops root containers", AutoGroupStrategy::smart, 2, {team}},
                          Case{"parent folder keeps and marks them, last", AutoGroupStrategy::parentFolder, 1,
                               {team, code, homeID}}}) {
        const auto proposals = AutoGroupProposals::compute(library, {}, c.strategy, false, c.minRepoCount, QDir::homePath());
        QStringList ids;
        // The ids are collected unsorted because order is part of the check: "team" precedes
        // "Code" although both hold two repositories, since root containers go last.
        for (const AutoGroupProposal& proposal : proposals) ids.append(proposal.id);
        EXPECT_EQ(ids, c.expectedIDsInOrder) << c.label;
    }

    // At a minimum of 2 the home directory drops out with its single repository, which leaves
    // "team" and then "Code", the latter marked as a root container and described by its shortened
    // path.
    const auto parentFolder =
        AutoGroupProposals::compute(library, {}, AutoGroupStrategy::parentFolder, false, 2, QDir::homePath());
    ASSERT_EQ(parentFolder.size(), 2);
    EXPECT_FALSE(parentFolder[0].isRootContainer);
    EXPECT_TRUE(parentFolder[1].isRootContainer);
    EXPECT_EQ(parentFolder[1].detail, "~/Code");
    EXPECT_EQ(parentFolder[1].source, AutoGroupSource::subfolder("~/Code"));
}

TEST(AutoGroupProposals, ExistingFoldersOnlyUngroupedAndTheNamePrefixHandOver) {
    const LogicalFolder api{.name = "API"};
    const QList<RepositoryItem> library{repository("/work/a/api/one"), repository("/work/a/api/two"),
                                        repository("/work/b/api/three"), repository("/work/b/api/four"),
                                        repository("/x/acme-web"), repository("/y/acme-cli")};
    // Two directories called "api" stay separate proposals with ids of their own, yet both take
    // the name of the one existing "API" folder.
    const auto smart = AutoGroupProposals::compute(library, {api}, AutoGroupStrategy::smart, false, 2, home);
    EXPECT_EQ(summary(smart), (QStringList{"folder:/work/a/api | API | one,two", "folder:/work/b/api | API | four,three",
                                           "prefix:acme | acme | acme-cli,acme-web"}));
    ASSERT_EQ(smart.size(), 3);
    // Each of the three proposals has two members, so the name breaks the tie. A case-sensitive
    // comparison would put "API" before "acme".
    EXPECT_EQ(smart[0].folderName, "acme") << "equal sizes go by folder name, ignoring case";
    EXPECT_EQ(smart[2].existingFolderID, api.id);

    // With "/x" and "/y" holding one repository each, smart hands them to the name-prefix stage; at a
    // minimum of 1 they are proposed by folder and the prefix stage gets nothing left.
    const auto single = AutoGroupProposals::compute(library, {api}, AutoGroupStrategy::smart, false, 1, home);
    // The four are the two "api" directories plus "/x" and "/y".
    EXPECT_EQ(single.size(), 4);

    // Once each repository has a folder and the flag is true, there is nothing left to propose,
    // whatever the strategy and even at a minimum of 1.
    QList<RepositoryItem> grouped = library;
    for (RepositoryItem& item : grouped) item.logicalFolderID = api.id;
    for (const AutoGroupStrategy strategy : allAutoGroupStrategies())
        EXPECT_TRUE(AutoGroupProposals::compute(grouped, {api}, strategy, true, 1, home).isEmpty()) << rawValue(strategy).toStdString();
}

TEST(AutoGroupProposals, StrategiesRoundTripTheirRawValues) {
    for (const AutoGroupStrategy strategy : allAutoGroupStrategies())
        EXPECT_EQ(autoGroupStrategyFromRawValue(rawValue(strategy)), strategy);
    // A text that merely resembles a raw value yields no strategy instead of falling back to a
    // default.
    EXPECT_FALSE(autoGroupStrategyFromRawValue(u"smart (both)"));
}

}  // namespace
