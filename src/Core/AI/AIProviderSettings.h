#pragma once

#include "Core/Models/AIProviderPreset.h"

#include <QString>
#include <QStringView>

// The AI provider as the user configured it in user defaults: which preset, its endpoint and its model.
// Nothing is cached and no defaults are registered: every read takes the stored texts afresh and applies
// its own fallbacks. The API key is not among them; it lives in the keychain (AIKeychainStore).
struct AIProviderSettings {
    static constexpr QStringView providerKey = u"kelvo.ai.provider";
    static constexpr QStringView endpointKey = u"kelvo.ai.endpoint";
    static constexpr QStringView modelKey = u"kelvo.ai.model";

    AIProviderPreset provider = AIProviderPreset::localSmart;  // an absent or unknown preset is the offline one
    QString endpoint{};  // not validated here
    QString model{};

    // The settings the AI operations use: an empty (or absent) endpoint or model is the preset's default.
    static AIProviderSettings effective();
    // The settings commit-message generation uses: only an absent endpoint or model is the preset's default;
    // a stored empty text stays empty (and so an empty endpoint leads to the offline generator).
    static AIProviderSettings forCommitMessage();

    bool operator==(const AIProviderSettings&) const = default;
};
