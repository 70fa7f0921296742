/*
 * Runs a piece of work on m_gitPool, then reloads, then shows the success toast; the returned
 * future tells whether the work succeeded. Failed work shows its error and gives false without
 * reloading. Both entry points share this path, and only the checkout one can carry a hook warning
 * into the toast.
 */
#include "Core/State/WorkspaceStore.h"

#include "Core/State/BackgroundWork.h"
#include "Core/State/OutcomeTexts.h"
#include "Core/State/WorkFailure.h"

QFuture<bool> WorkspaceStore::runToolStep(std::function<void()> work, std::function<QFuture<void>()> reload,
                                          ToastMessage success, std::optional<GitOperationToken> busy) {
    // Plain work has no hook text to report, so it always answers none.
    return runCheckoutToolStep(
        [work = std::move(work)] {
            work();
            return std::optional<QString>();
        },
        std::move(reload), std::move(success), std::move(busy));
}

QFuture<bool> WorkspaceStore::runCheckoutToolStep(std::function<std::optional<QString>()> work,
                                                  std::function<QFuture<void>()> reload, ToastMessage success,
                                                  std::optional<GitOperationToken> busy) {
    return runInBackground(m_gitPool, std::move(work))
        .then(this,
              [this, reload = std::move(reload), success = std::move(success),
               busy](QFuture<std::optional<QString>> done) {
                  // The continuation takes the future, not its value, so it also runs when the
                  // work threw.
                  const QString failure = workFailureDescription(QFuture<void>(done));
                  if (!failure.isEmpty()) {
                      showToast(failure, QStringLiteral("exclamationmark.triangle.fill"), /*isError*/ true);
                      return QtFuture::makeReadyFuture(false);
                  }
                  // Read only after the failure check, since result() would rethrow.
                  const ToastMessage shown = OutcomeTexts::withHookWarning(success, done.result());
                  return reload().then(this, [this, shown, busy] {
                      showToast(shown.title, shown.symbol);
                      return true;
                  });
              })
        .unwrap();
}
