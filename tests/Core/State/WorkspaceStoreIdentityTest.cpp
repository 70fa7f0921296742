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
        store->mutateRepositories([&](QList<RepositoryItem>& items) { items[0].logicalFolderID = folderID; });
    }

    const QUuid folderID = QUuid::createUuid();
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
        store->setActiveRepoIdentity(RepoGitIdentity{.userName = c.name, .userEmail = c.email});
        EXPECT_EQ(store->hasIdentityMismatchForActiveRepo(), c.mismatch) << c.name.toStdString() << " " << c.email.toStdString();
    }

    // No expectation: a folder without a default, one naming a removed profile, a repository in no folder.
    store->setActiveRepoIdentity(RepoGitIdentity::empty());
    for (const std::optional<QUuid>& defaultID : {std::optional<QUuid>(), std::optional<QUuid>(QUuid::createUuid())}) {
        store->mutateLogicalFolders([&](QList<LogicalFolder>& folders) { folders[0].defaultIdentityID = defaultID; });
        EXPECT_EQ(store->expectedIdentityForActiveRepo(), std::nullopt);
        EXPECT_FALSE(store->hasIdentityMismatchForActiveRepo());
    }
    store->mutateRepositories([](QList<RepositoryItem>& items) { items[0].logicalFolderID = std::nullopt; });
    EXPECT_EQ(store->expectedIdentityForActiveRepo(), std::nullopt);
}

TEST_F(WorkspaceStoreIdentity, EveryRefreshReadsTheIdentity) {
    repo.git({"config", "user.email", "someone@else.example"});
    refreshAndWait(*store);
    ASSERT_TRUE(waitFor([&] { return store->activeRepoIdentity().userEmail == "someone@else.example"; }));
    EXPECT_EQ(store->activeRepoIdentity().userName, "Kelvo Tester");
    EXPECT_TRUE(store->hasIdentityMismatchForActiveRepo());
}

TEST_F(WorkspaceStoreIdentity, ApplyingTheExpectedProfileEndsTheMismatch) {
    refreshAndWait(*store);
    ASSERT_TRUE(waitFor([&] { return !store->activeRepoIdentity().userEmail.isEmpty(); }));
    ASSERT_TRUE(store->hasIdentityMismatchForActiveRepo());

    const ToastMessage toast = toastAfter([&] {
        store->applyIdentityProfileToActiveRepo(work);
        EXPECT_TRUE(store->isApplyingIdentityProfile());
        store->applyIdentityProfileToActiveRepo(work);  // a second click meanwhile is ignored
    });
    expectSuccess(toast, "Switched repo identity to Work (Ada@Work.example)", "person.badge.key.fill");
    EXPECT_FALSE(store->isApplyingIdentityProfile());
    EXPECT_EQ(store->activeRepoIdentity().userName, "Ada Lovelace");
    EXPECT_FALSE(store->hasIdentityMismatchForActiveRepo());
    EXPECT_EQ(repo.git({"config", "--local", "user.email"}), "Ada@Work.example");
}

TEST_F(WorkspaceStoreIdentity, AFailedWriteIsAnErrorToastAndKeepsTheIdentity) {
    store->setActiveRepoIdentity(RepoGitIdentity{.userName = "Someone", .userEmail = "someone@else.example"});
    // A locked configuration file makes git refuse every write.
    repo.writeFile(".git/config.lock", "");
    const ToastMessage toast = toastAfter([&] { store->applyIdentityProfileToActiveRepo(work); });
    expectFailure(toast);
    EXPECT_FALSE(store->isApplyingIdentityProfile());
    EXPECT_EQ(store->activeRepoIdentity().userName, "Someone");
}

}  // namespace
