#pragma once

#include "Core/GitLab/GitLabKeychainStore.h"

#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QString>

#include <type_traits>

// Reads the stored GitLab token, then runs `continuation(token)` on the main thread, where the keyring
// answers. The keyring answers asynchronously and its jobs outlive any object, so the continuation is
// skipped when `owner` is gone by then; the result is then a finished future (false for a Boolean one).
template <typename Continuation>
auto afterGitLabTokenRead(QObject* owner, Continuation continuation) {
    using Result = std::invoke_result_t<Continuation, const QString&>;
    auto chained = GitLabKeychainStore::loadToken().then(
        QtFuture::Launch::Sync,
        [owner = QPointer<QObject>(owner), continuation = std::move(continuation)](const QString& token) -> Result {
            if (owner) return continuation(token);
            if constexpr (std::is_same_v<Result, QFuture<bool>>)
                return QtFuture::makeReadyFuture(false);
            else if constexpr (!std::is_void_v<Result>)
                return QtFuture::makeReadyFuture();
        });
    if constexpr (std::is_void_v<Result>)
        return chained;
    else
        return chained.unwrap();
}
