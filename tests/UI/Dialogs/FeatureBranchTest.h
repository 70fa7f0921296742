/*
 * Builds the small history that the branch tests share and finds branches by name in what the
 * store has loaded. The commits come before the refresh, so localBranch() can find both branches
 * once set-up ends.
 */
#pragma once

#include "Core/State/StoreActionTestSupport.h"

// A repository on main with a branch feature/x one commit ahead, loaded into the store.
class FeatureBranchTest : public StoreActionTest {
protected:
    void SetUp() override {
        repo.commitFile(QStringLiteral("a.txt"), "a\n", QStringLiteral("first"));
        repo.createBranch(QStringLiteral("feature/x"));
        repo.checkout(QStringLiteral("feature/x"));
        repo.commitFile(QStringLiteral("b.txt"), "b\n", QStringLiteral("on feature"));
        repo.checkout(QStringLiteral("main"));
        StoreActionTest::SetUp();
        refreshAndWait(*store);
    }

    Branch localBranch(const QString& name) {
        for (const Branch& branch : active().branches)
            if (!branch.isRemote && branch.name == name) return branch;
        // Marks the test as failed without stopping it, so the caller goes on with an empty
        // Branch.
        ADD_FAILURE() << "no branch " << name.toStdString();
        return {};
    }
};
