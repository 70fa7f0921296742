#pragma once

// The shape every plain git action of the store shares (included by the feature files that use it): the
// blocking git work runs on the store's pool, everything after it on the main thread.

#include "Core/GitEngine/FileSystemError.h"
#include "Core/GitEngine/GitCLIError.h"
#include "Core/State/BackgroundWork.h"
#include "Core/State/WorkspaceStore.h"

#include <QFuture>

#include <type_traits>
#include <utility>

template <typename Work, typename OnSuccess, typename SuccessToast>
QFuture<void> WorkspaceStore::runGitAction(const QUuid& repositoryID, Work work, GitActionRefresh refresh,
                                           OnSuccess onSuccess, SuccessToast successToast) {
    using Result = std::invoke_result_t<Work>;
    return runInBackground(m_gitPool, std::move(work))
        .then(this, [this, repositoryID, refresh, onSuccess = std::move(onSuccess),
                     successToast = std::move(successToast)](QFuture<Result> done) mutable {
            const auto fail = [this, repositoryID, refresh](const QString& description) {
                return finishGitAction(repositoryID, refresh.afterFailure, [description] {
                    return ToastMessage{.title = description,
                                        .symbol = QStringLiteral("exclamationmark.triangle.fill"),
                                        .isError = true};
                });
            };
            try {
                if constexpr (std::is_void_v<Result>) {
                    done.waitForFinished();  // rethrows the work's failure
                    onSuccess();
                    return finishGitAction(repositoryID, refresh.afterSuccess, std::move(successToast));
                } else {
                    Result result = done.result();  // rethrows the work's failure
                    onSuccess(result);
                    return finishGitAction(repositoryID, refresh.afterSuccess, [successToast = std::move(successToast),
                                                           result = std::move(result)] { return successToast(result); });
                }
            } catch (const GitCLIError& error) {
                return fail(error.errorDescription());
            } catch (const FileSystemError& error) {  // a file the actor writes itself (an ignore file)
                return fail(error.errorDescription());
            }
        })
        .unwrap();
}
