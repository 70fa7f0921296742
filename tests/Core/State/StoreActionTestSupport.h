#pragma once

// A store with one real repository open and active, and the toast its operations show.

#include "StoreTestSupport.h"

#include <QEventLoop>

#include <functional>
#include <memory>

class StoreActionTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        store = std::make_unique<WorkspaceStore>();
        const RepositoryItem item = itemFor(repo, QStringLiteral("repo"));
        repositoryID = item.id;
        store->setRepositories({item});
        store->setActiveRepositoryID(item.id);
    }

    void TearDown() override {
        store.reset();
        StoreTest::TearDown();
    }

    RepositoryItem active() const { return itemNamed(*store, repositoryID); }

    // Runs `action` and returns the toast it shows; fails the test when none comes.
    ToastMessage toastAfter(const std::function<void()>& action) {
        const auto before = store->toast() ? std::optional<QUuid>(store->toast()->id) : std::nullopt;
        action();
        const bool shown = waitFor([&] { return store->toast() && store->toast()->id != before; });
        EXPECT_TRUE(shown) << "no toast";
        return shown ? *store->toast() : ToastMessage{};
    }

    // Runs `action`, lets the event loop settle and answers whether it showed no toast.
    bool showsNoToast(const std::function<void()>& action) {
        const auto before = store->toast() ? std::optional<QUuid>(store->toast()->id) : std::nullopt;
        action();
        waitFor([] { return false; }, std::chrono::milliseconds(300));
        const auto after = store->toast() ? std::optional<QUuid>(store->toast()->id) : std::nullopt;
        return after == before;
    }

    static void expectSuccess(const ToastMessage& toast, const QString& title, const QString& symbol) {
        EXPECT_EQ(toast.title, title);
        EXPECT_EQ(toast.symbol, symbol);
        EXPECT_FALSE(toast.isError);
    }

    static void expectFailure(const ToastMessage& toast) {
        EXPECT_FALSE(toast.title.isEmpty());
        EXPECT_EQ(toast.symbol, QStringLiteral("exclamationmark.triangle.fill"));
        EXPECT_TRUE(toast.isError);
    }

    TempRepo repo;
    std::unique_ptr<WorkspaceStore> store;
    QUuid repositoryID;
};
