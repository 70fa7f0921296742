#pragma once

// Shared pieces of the transfer and publishing tests.

#include "StoreTestSupport.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include <optional>

// Makes `repository` the store's only and active repository; answers its id.
inline QUuid activate(WorkspaceStore& store, const TempRepo& repository) {
    const RepositoryItem item{.name = "work", .localPath = repository.path()};
    store.setRepositories({item});
    store.setActiveRepositoryID(item.id);
    return item.id;
}

inline bool idle(const WorkspaceStore& store) {
    return !store.isRunningGitOperation();
}

// Every value `activeTransferOperation` and `toast` took, in order, as the views would have seen them.
struct TransferRecording {
    QList<std::optional<GitTransferOperationState>> transfers;
    QList<ToastMessage> toasts;

    explicit TransferRecording(WorkspaceStore& store) {
        QObject::connect(&store, &WorkspaceStore::activeTransferOperationChanged, &store,
                         [this, &store] { transfers.append(store.activeTransferOperation()); });
        QObject::connect(&store, &WorkspaceStore::toastChanged, &store, [this, &store] {
            if (store.toast()) toasts.append(*store.toast());
        });
    }

    QStringList toastTitles() const {
        QStringList titles;
        for (const ToastMessage& toast : toasts) titles.append(toast.title);
        return titles;
    }
};

// The transfer record's status, none without a record.
inline std::optional<GitTransferOperationState::Status> transferStatus(const WorkspaceStore& store) {
    if (!store.activeTransferOperation()) return std::nullopt;
    return store.activeTransferOperation()->status;
}
