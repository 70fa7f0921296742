#include "Core/State/WorkspaceStore.h"

#include "Core/GitEngine/GitCLIError.h"
#include "Core/Models/CredentialMasking.h"

#include <QDateTime>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>

#include <exception>
#include <memory>

namespace {

const QString failureSymbol = QStringLiteral("exclamationmark.triangle.fill");

// The text a person reads for a failed operation, credentials masked.
QString describeFailure(const std::exception& error) {
    if (const auto* gitError = dynamic_cast<const GitCLIError*>(&error)) return gitError->errorDescription();
    return maskURLCredentials(QString::fromUtf8(error.what()));
}

// A refusal happened before any git work: a name from outside that would have been read as an option.
bool isRefusal(const std::exception& error) {
    const auto* gitError = dynamic_cast<const GitCLIError*>(&error);
    return gitError && gitError->kind() == GitCLIError::Kind::invalidArgument;
}

QStringList splitLines(const QString& text) {
    QString unified = text;
    unified.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    return unified.split(u'\n');
}

// Empty once spaces and tabs are trimmed (line breaks are already gone).
bool isBlankLine(QStringView line) {
    for (const QChar character : line)
        if (character != u' ' && character != u'\t') return false;
    return true;
}

}  // namespace

void WorkspaceStore::runTrackedTransfer(const QString& title, const QString& commandSummary, const QString& symbol,
                                        const QString& successTitle, TransferOperation operation) {
    const auto repository = activeRepository();
    if (!repository) return;

    // The texts may name a remote by its URL; none of them ever shows a credential.
    const GitTransferOperationState transfer{
        .repositoryID = repository->id,
        .title = maskURLCredentials(title),
        .commandSummary = maskURLCredentials(commandSummary),
        .symbol = symbol,
        .status = GitTransferOperationState::Status::running,
        .phaseText = QStringLiteral("Connecting to remote…"),
        .logLines = {QStringLiteral("$ ") + maskURLCredentials(commandSummary)},
        .startedAt = QDateTime::currentDateTimeUtc(),
    };
    const QUuid transferID = transfer.id;
    setActiveTransferOperation(transfer);
    // One token shared by both endings, ended explicitly: the flag drops when this transfer ends, not
    // whenever the continuations happen to be destroyed.
    const auto busy = std::make_shared<GitOperationToken>(beginGitOperation());

    // Called on the thread that reads git's output: one hop to the main thread per line, nothing touched here.
    RepositoryActor::ProgressHandler onProgress = [store = QPointer<WorkspaceStore>(this),
                                                   transferID](const QString& line) {
        if (!store) return;
        QMetaObject::invokeMethod(
            store.data(),
            [store, transferID, line] {
                if (store) store->applyTransferProgress(transferID, line);
            },
            Qt::QueuedConnection);
    };

    runInBackground(m_gitPool, [operation = std::move(operation), onProgress] { return operation(onProgress); })
        .then(this,
              [this, repositoryID = transfer.repositoryID, transferID, successTitle = maskURLCredentials(successTitle),
               busy](const std::optional<QString>& changedNothing) {
                  const QString outcome = changedNothing ? maskURLCredentials(*changedNothing) : successTitle;
                  refreshChangedRepository(repositoryID).then(this, [this, transferID, outcome, busy] {
                      completeTransfer(transferID, outcome);
                      busy->end();
                  });
              })
        .onFailed(this, [this, repositoryID = transfer.repositoryID, transferID, busy](const std::exception& error) {
            const QString message = describeFailure(error);
            const bool refused = isRefusal(error);
            const auto report = [this, transferID, busy, message, refused] {
                const bool recorded = m_activeTransferOperation && m_activeTransferOperation->id == transferID;
                failTransfer(transferID, message);
                // The record is the report of a failure; with the record dismissed or replaced, or when a
                // name was refused before git ran, a toast says what went wrong.
                if (!recorded || refused) showToast(message, failureSymbol, true);
                busy->end();
            };
            if (refused) return report();
            // A failed transfer may still have changed the repository (a pull that stopped on conflicts is
            // mid-merge or mid-rebase): it is reloaded first, so the failure shows with that state.
            refreshChangedRepository(repositoryID).then(this, report);
        });
}

void WorkspaceStore::dismissTransferOperation() {
    // Resetting in place, and only when there is a record, is the assignment of none with its change rule;
    // it spares g++ 12 a false "may be used uninitialized" on a temporary empty record.
    if (m_activeTransferOperation)
        mutateActiveTransferOperation([](std::optional<GitTransferOperationState>& transfer) { transfer.reset(); });
}

void WorkspaceStore::applyTransferProgress(const QUuid& transferID, const QString& line) {
    if (!m_activeTransferOperation || m_activeTransferOperation->id != transferID) return;
    GitTransferOperationState updated = *m_activeTransferOperation;
    updated.ingestProgressLine(line);
    setActiveTransferOperation(std::move(updated));
}

void WorkspaceStore::completeTransfer(const QUuid& transferID, const QString& successTitle) {
    if (m_activeTransferOperation && m_activeTransferOperation->id == transferID) {
        GitTransferOperationState updated = *m_activeTransferOperation;
        updated.status = GitTransferOperationState::Status::succeeded;
        updated.progressFraction = 1.0;
        updated.phaseText = successTitle;
        updated.completedAt = QDateTime::currentDateTimeUtc();
        setActiveTransferOperation(std::move(updated));
    }
    showToast(successTitle, QStringLiteral("checkmark.circle.fill"));
    // The succeeded record lingers a moment, unless a dismissal or a newer transfer took its place.
    QTimer::singleShot(succeededTransferLifetime, Qt::PreciseTimer, this, [this, transferID] {
        if (m_activeTransferOperation && m_activeTransferOperation->id == transferID
            && m_activeTransferOperation->status == GitTransferOperationState::Status::succeeded)
            dismissTransferOperation();
    });
}

void WorkspaceStore::failTransfer(const QUuid& transferID, const QString& message) {
    if (!m_activeTransferOperation || m_activeTransferOperation->id != transferID) return;
    GitTransferOperationState updated = *m_activeTransferOperation;
    const QStringList pieces = splitLines(message);
    updated.status = GitTransferOperationState::Status::failed;
    updated.errorMessage = message;
    updated.phaseText = message;
    for (const QString& piece : pieces) {
        if (isBlankLine(piece)) continue;
        updated.phaseText = piece;
        break;
    }
    updated.completedAt = QDateTime::currentDateTimeUtc();
    for (const QString& piece : pieces)
        if (!isBlankLine(piece) && !updated.logLines.contains(piece)) updated.logLines.append(piece);
    setActiveTransferOperation(std::move(updated));
}
