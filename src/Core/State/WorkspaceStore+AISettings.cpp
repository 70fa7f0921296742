/*
 * Joins the effective provider settings with the API key from the keyring and passes them on as
 * one request value.
 */
#include "Core/State/WorkspaceStore.h"

#include "Core/AI/AIKeychainStore.h"
#include "Core/AI/AIProviderSettings.h"

#include <QPointer>

QFuture<AIRequestSettings> WorkspaceStore::currentAISettings() const {
    const AIProviderSettings settings = AIProviderSettings::effective();
    // The provider, endpoint and model are those in effect at the call; only the key is awaited.
    return AIKeychainStore::loadAPIKey().then(QtFuture::Launch::Sync, [settings](const QString& apiKey) {
        return AIRequestSettings{settings.provider, settings.endpoint, settings.model, apiKey};
    });
}

void WorkspaceStore::withCurrentAISettings(std::function<void(const AIRequestSettings&)> continuation) {
    // The keyring answers on the main thread, asynchronously; the store may be gone by then.
    currentAISettings().then(QtFuture::Launch::Sync,
                             [store = QPointer(this), continuation = std::move(continuation)](
                                 const AIRequestSettings& settings) {
                                 // If the store is gone the continuation is dropped uncalled,
                                 // along with whatever it captured.
                                 if (store) continuation(settings);
                             });
}
