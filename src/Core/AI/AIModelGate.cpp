/*
 * Decides from preset, address and key whether a request can be made, parsing the address strictly
 * so that malformed text gives no endpoint instead of being corrected.
 */
#include "Core/AI/AIModelGate.h"

std::optional<QUrl> modelEndpoint(AIProviderPreset provider, const QString& endpointURL, const QString& apiKey) {
    if (provider == AIProviderPreset::localSmart) return std::nullopt;
    const QUrl url(endpointURL, QUrl::StrictMode);
    if (!url.isValid() || endpointURL.isEmpty()) return std::nullopt;
    const bool needsKey = provider == AIProviderPreset::openAI || provider == AIProviderPreset::customOpenAICompatible;
    if (needsKey && apiKey.trimmed().isEmpty()) return std::nullopt;
    return url;
}
