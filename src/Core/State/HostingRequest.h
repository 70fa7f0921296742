#pragma once

#include "Core/GitHub/GitHubError.h"
#include "Core/GitHub/GitHubKeychainStore.h"
#include "Core/GitLab/GitLabError.h"
#include "Core/GitLab/GitLabKeychainStore.h"
#include "Core/Models/AnalyticsCIModels.h"
#include "Core/State/BackgroundWork.h"

#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThreadPool>

#include <exception>
#include <functional>
#include <optional>

// One request to a CI provider from the store: the provider's token is read from the keyring (which answers
// on the main thread), the blocking `request(token)` runs on `pool`, and `done(answer)` runs on the main
// thread. Nothing runs once `owner` is gone. With `onMissingToken`, an empty token ends there instead of
// reaching the service.
template <typename Request, typename Done>
void requestWithCIToken(QObject* owner, QThreadPool& pool, CIPipelineRunInfo::Provider provider, Request request,
                        Done done, std::function<void()> onMissingToken = {}) {
    QFuture<QString> token = provider == CIPipelineRunInfo::Provider::gitlab ? GitLabKeychainStore::loadToken()
                                                                                   : GitHubKeychainStore::loadToken();
    token.then(QtFuture::Launch::Sync,
               [guard = QPointer<QObject>(owner), pool = &pool, request = std::move(request), done = std::move(done),
                onMissingToken = std::move(onMissingToken)](const QString& token) {
                   if (!guard) return;
                   if (onMissingToken && token.isEmpty()) {
                       onMissingToken();
                       return;
                   }
                   runInBackground(*pool, [request, token] { return request(token); }).then(guard.data(), done);
               });
}

// What a finished hosting request failed with, as the person reads it; none when it succeeded.
template <typename T>
std::optional<QString> hostingRequestFailure(const QFuture<T>& answered) {
    try {
        QFuture<T>(answered).waitForFinished();
        return std::nullopt;
    } catch (const GitHubError& error) {
        return error.errorDescription();
    } catch (const GitLabError& error) {
        return error.errorDescription();
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
}
