#include "StoreActionTestSupport.h"

#include "../GitEngine/SubmoduleTestRepos.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

class WorkspaceStoreSubmodulesHooks : public StoreActionTest {
protected:
    void SetUp() override {
        repo.commitFile("README", "top\n", "Start");
        StoreActionTest::SetUp();
        other.commitFile("README", "other\n", "Start");
        otherItem = itemFor(other, QStringLiteral("other"));
        store->setRepositories({active(), otherItem});
    }

    FileTransportAllowed fileTransport;
    SubmoduleUpstream upstream;
    TempRepo other;
    RepositoryItem otherItem;
};

}  // namespace

TEST_F(WorkspaceStoreSubmodulesHooks, TheManagerLoadsTheListAndAddUpdateAndRemoveReloadIt) {
    store->openSubmodulesManager();
    EXPECT_TRUE(store->isSubmodulesSheetPresented());
    ASSERT_TRUE(waitFor([&] { return !store->isLoadingSubmodules(); }));
    EXPECT_TRUE(store->submoduleDetails().isEmpty());

    store->addSubmodule(upstream.bare.path(), "libs/core", QStringLiteral("  "));
    EXPECT_TRUE(store->isRunningGitOperation());
    ASSERT_TRUE(waitFor([&] { return store->toast().has_value(); }));
    expectSuccess(*store->toast(), "Added submodule", "shippingbox.fill");
    EXPECT_TRUE(waitFor([&] { return !store->isRunningGitOperation(); }));
    ASSERT_EQ(store->submoduleDetails().size(), 1);
    EXPECT_EQ(store->submoduleDetails()[0].branch, "") << "a blank branch is no branch";

    expectSuccess(toastAfter([&] { store->updateSubmodules(true, false); }), "Initialized & updated submodules",
                  "shippingbox.fill");
    repo.commit("Add core");
    repo.git({"-C", "libs/core", "commit", "--allow-empty", "-m", "Local only"});
    expectFailure(toastAfter([&] { store->removeSubmodule("libs/core"); }));
    EXPECT_EQ(store->submoduleDetails().size(), 1) << "refused: the list stays";
}

TEST_F(WorkspaceStoreSubmodulesHooks, ALateListOfAnotherRepositoryIsNeitherShownNorActedOn) {
    store->addSubmodule(upstream.bare.path(), "lib", std::nullopt);
    ASSERT_TRUE(waitFor([&] { return store->submoduleDetails().size() == 1; }));
    store->setActiveRepositoryID(otherItem.id);

    EXPECT_TRUE(showsNoToast([&] { store->removeSubmodule("lib"); })) << "the listed rows are the first repository's";
    EXPECT_TRUE(repo.fileExists("lib/lib.txt"));
    store->refreshSubmoduleDetails();
    EXPECT_TRUE(store->submoduleDetails().isEmpty()) << "not shown while the other repository loads";
    store->setActiveRepositoryID(repositoryID);  // the other repository's load ends late
    store->refreshSubmoduleDetails();
    ASSERT_TRUE(waitFor([&] { return !store->isLoadingSubmodules(); }));
    ASSERT_EQ(store->submoduleDetails().size(), 1);
    EXPECT_EQ(store->submoduleDetails()[0].path, "lib");
}

TEST_F(WorkspaceStoreSubmodulesHooks, HookChangesReloadTheListAndReport) {
    // A list that arrives after another repository became active is dropped.
    repo.writeFile(".git/hooks/post-merge", "#!/bin/sh\n");
    store->refreshGitHooks();
    store->setActiveRepositoryID(otherItem.id);
    waitFor([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_TRUE(store->gitHooks().isEmpty());
    store->setActiveRepositoryID(repositoryID);

    store->openHooksManager();
    EXPECT_TRUE(store->isHooksSheetPresented());
    expectSuccess(toastAfter([&] { store->saveGitHook("pre-push", "#!/bin/sh\n", false); }), "Saved hook script",
                  "checkmark.circle.fill");
    const auto listed = [&](const QString& name) {
        for (const GitHookItem& hook : store->gitHooks())
            if (hook.name == name) return std::optional(hook);
        return std::optional<GitHookItem>();
    };
    ASSERT_TRUE(listed("pre-push"));
    EXPECT_FALSE(listed("pre-push")->isEnabled);

    expectSuccess(toastAfter([&] { store->toggleGitHook(*listed("pre-push"), true); }), "Enabled hook pre-push",
                  "bolt.circle.fill");
    EXPECT_TRUE(listed("pre-push")->isEnabled);
    const GitHookItem hook = *listed("pre-push");
    expectSuccess(toastAfter([&] { store->deleteGitHook(hook); }), "Deleted hook pre-push", "trash");
    EXPECT_FALSE(listed("pre-push"));
    expectFailure(toastAfter([&] { store->toggleGitHook(hook, true); }));
}
