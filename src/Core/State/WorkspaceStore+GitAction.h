#pragma once

// The shape every plain git action of the store shares (included by the feature files that use it): the
// blocking git work runs on the store's pool, everything after it on the main thread.

#include "Core/GitEngine/GitCLIError.h"
#include "Core/State/WorkspaceStore.h"

#include <QException>
#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <type_traits>
#include <utility>

namespace StoreGitAction {

// QtConcurrent hands on an exception that is not a QException wrapped in a QUnhandledException; this
// throws the original again, so it can be caught by its own type.
[[noreturn]] inline void rethrowOriginal(const QUnhandledException& wrapped) {
    if (wrapped.exception()) std::rethrow_exception(wrapped.exception());
    throw wrapped;
}

} // namespace StoreGitAction

template <typename Work, typename OnSuccess, typename SuccessToast>
void WorkspaceStore::runGitAction(Work work, GitActionRefresh refresh, OnSuccess onSuccess,
                                  SuccessToast successToast) {
    using Result = std::invoke_result_t<Work&>;
    QtConcurrent::run(&m_gitPool, std::move(work))
        .then(this, [this, refresh, onSuccess = std::move(onSuccess),
                     successToast = std::move(successToast)](QFuture<Result> done) mutable {
            const auto reportFailure = [this, refresh](const GitCLIError& error) {
                finishGitAction(refresh.afterFailure, [description = error.errorDescription()] {
                    return ToastMessage{.title = description,
                                        .symbol = QStringLiteral("exclamationmark.triangle.fill"),
                                        .isError = true};
                });
            };
            try {
                if constexpr (std::is_void_v<Result>) {
                    done.waitForFinished();  // rethrows the work's failure
                    onSuccess();
                    finishGitAction(refresh.afterSuccess, std::move(successToast));
                } else {
                    Result result = done.result();  // rethrows the work's failure
                    onSuccess(result);
                    finishGitAction(refresh.afterSuccess, [successToast = std::move(successToast),
                                                           result = std::move(result)] { return successToast(result); });
                }
            } catch (const GitCLIError& error) {
                reportFailure(error);
            } catch (const QUnhandledException& wrapped) {
                try {
                    StoreGitAction::rethrowOriginal(wrapped);
                } catch (const GitCLIError& error) {
                    reportFailure(error);
                }
            }
        });
}
