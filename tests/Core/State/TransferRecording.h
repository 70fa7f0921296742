#pragma once

#include "Core/State/WorkspaceStore.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include <optional>

// A store whose active repository is the folder given, with nothing else in its library.
inline QUuid makeActiveRepository(WorkspaceStore& store, const QString& folder) {
    const RepositoryItem repository{.name = QStringLiteral("work"), .localPath = folder};
    store.setRepositories({repository});
    store.setActiveRepositoryID(repository.id);
    return repository.id;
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
