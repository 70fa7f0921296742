#pragma once

// Shared pieces of the store tests: a fixture that starts every test without a workspace file, and
// helpers to write one and to put real repositories into a store.

#include <gtest/gtest.h>

#include "Core/Persistence/WorkspacePersistence.h"
#include "Core/Platform/DataFolder.h"
#include "Core/State/WorkspaceStore.h"
#include "support/TempRepo.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// Destroys a store whose signals feed recorders that read it through `store`: work still in flight ends in
// the store's destructor and may signal then, when `store` is already empty.
inline void destroyRecordedStore(std::unique_ptr<WorkspaceStore>& store) {
    QObject::disconnect(store.get(), nullptr, nullptr, nullptr);
    store.reset();
}

class StoreTest : public testing::Test {
protected:
    void SetUp() override { clearDataFolder(); }
    void TearDown() override { clearDataFolder(); }

    static void clearDataFolder() {
        const QString folder = DataFolder::kelvoDirectory();
        if (QFileInfo(folder).isDir()) QDir(folder).removeRecursively();
    }

    static QString workspaceFilePath() { return QDir(DataFolder::kelvoDirectory()).filePath("workspace.json"); }

    static void writeWorkspaceBytes(const QByteArray& bytes) {
        ASSERT_TRUE(QDir().mkpath(DataFolder::kelvoDirectory()));
        QFile file(workspaceFilePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    static PersistedWorkspace savedWorkspace() {
        auto loaded = WorkspacePersistence::load();
        EXPECT_TRUE(loaded.workspace.has_value());
        return loaded.workspace.value_or(PersistedWorkspace{});
    }

    static PersistedRepositoryRef referenceTo(const QString& localPath, const QString& name) {
        return PersistedRepositoryRef{.id = QUuid::createUuid(), .name = name, .localPath = localPath};
    }

    static RepositoryItem itemFor(const TempRepo& repository, const QString& name) {
        return RepositoryItem{.name = name, .localPath = repository.path()};
    }

    // The store's record of one repository, as it stands now.
    static RepositoryItem itemNamed(const WorkspaceStore& store, const QUuid& id) {
        for (const RepositoryItem& item : store.repositories()) {
            if (item.id == id) return item;
        }
        ADD_FAILURE() << "no repository " << id.toString().toStdString();
        return {};
    }

    // Waits until the library has stopped changing for a second: the file watcher's refreshes too
    // have been applied.
    static void settle(WorkspaceStore& store) {
        QSignalSpy changes(&store, &WorkspaceStore::repositoriesChanged);
        qsizetype seen = -1;
        while (seen != changes.count()) {
            seen = changes.count();
            QTest::qWait(1000);
        }
    }

    // Refreshes the active repository and waits until the result is applied.
    static void refreshAndWait(WorkspaceStore& store, bool silent = true) {
        auto done = store.refreshActiveRepository(silent);
        ASSERT_TRUE(waitFor([&] { return done.isFinished(); }));
    }
};

// A fresh store with an empty library that keeps every toast it shows, in order.
class StoreWithToastsTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        store = std::make_unique<WorkspaceStore>();
        QObject::connect(store.get(), &WorkspaceStore::toastChanged, [this] {
            if (store->toast()) toasts.append(*store->toast());
        });
    }
    void TearDown() override {
        destroyRecordedStore(store);
        StoreTest::TearDown();
    }

    std::unique_ptr<WorkspaceStore> store;
    QList<ToastMessage> toasts;
};
