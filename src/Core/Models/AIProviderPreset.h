#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

// Where AI texts come from: the built-in offline analyser or a chat-completions endpoint. The raw value is
// the identity, the stored setting and the name shown to the user.
enum class AIProviderPreset { localSmart, openAI, ollama, customOpenAICompatible };

constexpr std::array<AIProviderPreset, 4> allAIProviderPresetCases() {
    return {AIProviderPreset::localSmart, AIProviderPreset::openAI, AIProviderPreset::ollama,
            AIProviderPreset::customOpenAICompatible};
}
QString rawValue(AIProviderPreset preset);  // "Local Smart Analyzer (Offline)", "OpenAI API", ...
std::optional<AIProviderPreset> aiProviderPresetFromRawValue(QStringView text);
QString id(AIProviderPreset preset);
// The preset's chat-completions endpoint; empty for the offline analyser, which has none.
QString defaultBaseURL(AIProviderPreset preset);
// The preset's model. The offline analyser's is only a label and is never sent anywhere.
QString defaultModel(AIProviderPreset preset);
size_t qHash(AIProviderPreset preset, size_t seed = 0);
