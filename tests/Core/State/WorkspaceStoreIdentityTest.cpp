/*
 * Checks how the store works out which identity a repository should commit with, compares it with
 * the one git reports, and writes a profile into the repository's configuration. The expectation
 * runs from the active repository to its folder and from there to a profile, so the fixture sets
 * up all three links before a test starts. Tests then either set git's side by hand or change the
 * real configuration and let a refresh read it. Later ones edit the profiles and folder defaults,
 * and apply a profile that a worktree's own setting overrides.
 */
#include "StoreActionTestSupport.h"

namespace {

// The active repository sits in a folder whose default identity is the profile "Work".
class WorkspaceStoreIdentity : public StoreActionTest {
protected:
    void SetUp() override {
        StoreActionTest::SetUp();
        repo.commitFile("a.txt", "a\n", "a");
        store->setIdentityProfiles({GitIdentityProfile{.label = "Home", .userName = "Ada", .userEmail = "ada@home.example"},
                                    work});
        store->setLogicalFolders({LogicalFolder{.id = folderID, .name = "Clients", .defaultIdentityID = work.id}});
        // Without this link the repository is in no folder and nothing is expected of it, whatever
        // default the folder has.
        store->mutateRepositories([&](QList<RepositoryItem>& items) { items[0].logicalFolderID = folderID; });
    }

    const QUuid folderID = QUuid::createUuid();
    // The capitals in the address matter: they let the tests show that comparing ignores their
    // case while writing keeps it.
    const GitIdentityProfile work{.label = "Work", .userName = "Ada Lovelace", .userEmail = "Ada@Work.example"};
};

TEST_F(WorkspaceStoreIdentity, TheFolderDefaultIsExpectedAndComparedWithGitsIdentity) {
    EXPECT_EQ(store->expectedIdentityForActiveRepo(), work);
    struct Case { QString name; QString email; bool mismatch; };
    const QList<Case> cases{
        {"", "", true},                                    // nothing set at all
        {"Ada Lovelace", "ada@work.example", false},       // e-mails differ only in case
        {"ada lovelace", "Ada@Work.example", true},        // the name's case counts
        {"Ada Lovelace", "ada@home.example", true},
        {"", "ada@work.example", true},                    // the name alone is missing
    };
    for (const Case& c : cases) {
        // Sets git's side of the comparison directly, so each row is judged at once and the
        // repository's real configuration plays no part.
        store->setActiveRepoIdentity(RepoGitIdentity{.userName = c.name, .userEmail = c.email});
        EXPECT_EQ(store->hasIdentityMismatchForActiveRepo(), c.mismatch) << c.name.toStdString() << " " << c.email.toStdString();
    }

    // No expectation: a folder without a default, one naming a removed profile, a repository in no folder.
    store->setActiveRepoIdentity(RepoGitIdentity::empty());
    // The first pass has no default, the second an id that no profile carries. The identity is
    // empty in both, which counted as a mismatch in the table above, so the false below shows that
    // a mismatch needs an expectation first.
    for (const std::optional<QUuid>& defaultID : {std::optional<QUuid>(), std::optional<QUuid>(QUuid::createUuid())}) {
        store->mutateLogicalFolders([&](QList<LogicalFolder>& folders) { folders[0].defaultIdentityID = defaultID; });
        EXPECT_EQ(store->expectedIdentityForActiveRepo(), std::nullopt);
        EXPECT_FALSE(store->hasIdentityMismatchForActiveRepo());
    }
    store->mutateRepositories([](QList<RepositoryItem>& items) { items[0].logicalFolderID = std::nullopt; });
    EXPECT_EQ(store->expectedIdentityForActiveRepo(), std::nullopt);
}

TEST_F(WorkspaceStoreIdentity, EveryRefreshReadsTheIdentity) {
    // Only the address is changed, so the name read below still comes from the configuration the
    // repository started with, and both values are shown to be read.
    repo.git({"config", "user.email", "someone@else.example"});
    refreshAndWait(*store);
    // Polled, so the test does not depend on the identity arriving together with the rest of the
    // refresh.
    ASSERT_TRUE(waitFor([&] { return store->activeRepoIdentity().userEmail == "someone@else.example"; }));
    EXPECT_EQ(store->activeRepoIdentity().userName, "Kelvo Tester");
    EXPECT_TRUE(store->hasIdentityMismatchForActiveRepo());
}

TEST_F(WorkspaceStoreIdentity, ApplyingTheExpectedProfileEndsTheMismatch) {
    refreshAndWait(*store);
    // An identity not yet read is empty and would count as a mismatch too. Waiting for an address
    // makes sure the next check compares values that really came from git.
    ASSERT_TRUE(waitFor([&] { return !store->activeRepoIdentity().userEmail.isEmpty(); }));
    ASSERT_TRUE(store->hasIdentityMismatchForActiveRepo());

    const ToastMessage toast = toastAfter([&] {
        store->applyIdentityProfileToActiveRepo(work);
        // The flag must be up as soon as the call returns, before any result is in, because it is
        // what turns the second call away.
        EXPECT_TRUE(store->isApplyingIdentityProfile());
        store->applyIdentityProfileToActiveRepo(work);  // a second click meanwhile is ignored
    });
    expectSuccess(toast, "Switched repo identity to Work (Ada@Work.example)", "person.badge.key.fill");
    // Nothing is awaited after the toast: by then the flag is down and the new identity has been
    // read, so whoever reacts to the toast sees the final state.
    EXPECT_FALSE(store->isApplyingIdentityProfile());
    EXPECT_EQ(store->activeRepoIdentity().userName, "Ada Lovelace");
    EXPECT_FALSE(store->hasIdentityMismatchForActiveRepo());
    // Read back from the repository's own file: the address is written exactly as the profile
    // spells it, not folded to lower case.
    EXPECT_EQ(repo.git({"config", "--local", "user.email"}), "Ada@Work.example");
}

TEST_F(WorkspaceStoreIdentity, AFailedWriteIsAnErrorToastAndKeepsTheIdentity) {
    // This identity differs from the profile and from the repository's configuration. Had the
    // failed write stored the profile or read the identity again, the name at the end would no
    // longer be "Someone".
    store->setActiveRepoIdentity(RepoGitIdentity{.userName = "Someone", .userEmail = "someone@else.example"});
    // A locked configuration file makes git refuse every write.
    repo.writeFile(".git/config.lock", "");
    const ToastMessage toast = toastAfter([&] { store->applyIdentityProfileToActiveRepo(work); });
    expectFailure(toast);
    EXPECT_FALSE(store->isApplyingIdentityProfile());
    EXPECT_EQ(store->activeRepoIdentity().userName, "Someone");
}

}  // namespace

TEST_F(WorkspaceStoreIdentity, ProfilesAndFolderDefaultsAreEditedAndSavedAtOnce) {
    const GitIdentityProfile client{.label = "Client", .userName = "Ada", .userEmail = "ada@client.example"};
    const ToastMessage saved = toastAfter([&] { store->addIdentityProfile(client); });
    expectSuccess(saved, QStringLiteral("Saved Git profile \u201CClient\u201D"),
                  QStringLiteral("person.crop.circle.badge.checkmark"));
    // Two profiles come from the fixture, and the new one goes to the end.
    ASSERT_EQ(store->identityProfiles().size(), 3);
    EXPECT_EQ(store->identityProfiles().last(), client);

    // A copy keeps the profile's id, which is how the update finds the entry to replace although
    // the label has changed.
    GitIdentityProfile renamed = client;
    renamed.label = "Client B";
    store->updateIdentityProfile(renamed);
    EXPECT_EQ(store->identityProfiles().last().label, "Client B");
    // This profile was never added. An update does not turn into an addition, so the count stays
    // at 3.
    store->updateIdentityProfile(GitIdentityProfile{.label = "Unknown"});
    EXPECT_EQ(store->identityProfiles().size(), 3);

    const QUuid otherFolder = QUuid::createUuid();
    store->mutateLogicalFolders([&](QList<LogicalFolder>& folders) {
        // Appended after "Clients", which is why the new folder is read at index 1 below.
        folders.append(LogicalFolder{.id = otherFolder, .name = "Other"});
    });
    store->setFolderDefaultIdentity(otherFolder, work.id);
    store->setFolderDefaultIdentity(QUuid::createUuid(), client.id);  // no such folder: nothing
    EXPECT_EQ(store->logicalFolders().at(1).defaultIdentityID, work.id);
    // The file is read straight after the edits with no wait, so a save that was delayed or left
    // for closing time would fail here.
    QFile file(workspaceFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    EXPECT_TRUE(written.contains("Client B")) << "saved with the workspace";
    file.close();

    // Both folders that expected "Work" stop expecting it.
    store->deleteIdentityProfile(work.id);
    // "Home" and "Client B" remain. The repository's folder had "Work" as its default, so the
    // expectation and the mismatch go with it.
    EXPECT_EQ(store->identityProfiles().size(), 2);
    for (const LogicalFolder& folder : store->logicalFolders()) EXPECT_FALSE(folder.defaultIdentityID.has_value());
    EXPECT_EQ(store->expectedIdentityForActiveRepo(), std::nullopt);
    EXPECT_FALSE(store->hasIdentityMismatchForActiveRepo());

    // Clearing a default that is already clear is allowed and changes nothing.
    store->setFolderDefaultIdentity(folderID, std::nullopt);
    EXPECT_FALSE(store->logicalFolders().first().defaultIdentityID.has_value());
}

// With per-worktree configuration on, the worktree's own file is read after the repository's: the profile
// is written, yet git goes on committing as the worktree's identity, and the toast says so.
TEST_F(WorkspaceStoreIdentity, AWorktreesOwnIdentityThatStillOverridesTheProfileIsAWarningNotASwitch) {
    // This has to come first. While the extension is off, "--worktree" writes to the same file as
    // "--local", and applying the profile would simply replace these values instead of being
    // overridden by them.
    repo.git({"config", "extensions.worktreeConfig", "true"});
    repo.git({"config", "--worktree", "user.name", "Worktree Self"});
    repo.git({"config", "--worktree", "user.email", "self@worktree.example"});

    const ToastMessage toast = toastAfter([&] { store->applyIdentityProfileToActiveRepo(work); });
    expectFailure(toast);
    EXPECT_EQ(toast.title, "Wrote identity Work (Ada@Work.example), but git still uses Worktree Self "
                           "<self@worktree.example>: another configuration of this repository overrides it");
    EXPECT_EQ(repo.git({"config", "user.email"}), "self@worktree.example") << "what git commits with";
    // The store keeps what git reports after the write, not the profile it wrote. Taking the
    // profile over unchecked would hide the mismatch that still exists.
    EXPECT_EQ(store->activeRepoIdentity().userEmail, "self@worktree.example");
    EXPECT_TRUE(store->hasIdentityMismatchForActiveRepo());
}
