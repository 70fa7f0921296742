#include "Core/State/WorkspaceStore.h"

#include "Core/State/BackgroundWork.h"
#include "Core/State/WorkFailure.h"

QFuture<bool> WorkspaceStore::runToolStep(std::function<void()> work, std::function<QFuture<void>()> reload,
                                          ToastMessage success, std::optional<GitOperationToken> busy) {
    return runInBackground(m_gitPool, std::move(work))
        .then(this,
              [this, reload = std::move(reload), success = std::move(success), busy](QFuture<void> done) {
                  const QString failure = workFailureDescription(done);
                  if (!failure.isEmpty()) {
                      showToast(failure, QStringLiteral("exclamationmark.triangle.fill"), /*isError*/ true);
                      return QtFuture::makeReadyFuture(false);
                  }
                  return reload().then(this, [this, success, busy] {
                      showToast(success.title, success.symbol);
                      return true;
                  });
              })
        .unwrap();
}
