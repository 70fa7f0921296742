/*
 * Reads the stored provider, endpoint and model and fills gaps with defaults that depend on the
 * preset, which is why the provider is resolved first.
 */
#include "Core/AI/AIProviderSettings.h"

#include <QSettings>

namespace {

AIProviderPreset storedProvider(const QSettings& settings) {
    const QString raw = settings.value(AIProviderSettings::providerKey.toString(),
                                       rawValue(AIProviderPreset::localSmart)).toString();
    // Text that names no known preset falls back to the offline one, just like an absent value.
    return aiProviderPresetFromRawValue(raw).value_or(AIProviderPreset::localSmart);
}

} // namespace

AIProviderSettings AIProviderSettings::effective() {
    const QSettings settings;
    const AIProviderPreset provider = storedProvider(settings);
    const QString endpoint = settings.value(endpointKey.toString()).toString();
    const QString model = settings.value(modelKey.toString()).toString();
    return {provider, endpoint.isEmpty() ? defaultBaseURL(provider) : endpoint,
            model.isEmpty() ? defaultModel(provider) : model};
}

AIProviderSettings AIProviderSettings::forCommitMessage() {
    const QSettings settings;
    const AIProviderPreset provider = storedProvider(settings);
    // QSettings uses its default argument only for a missing key, so a stored empty text is
    // returned as it is.
    return {provider, settings.value(endpointKey.toString(), defaultBaseURL(provider)).toString(),
            settings.value(modelKey.toString(), defaultModel(provider)).toString()};
}
