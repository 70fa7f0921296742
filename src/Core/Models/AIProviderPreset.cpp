/*
 * Gives each AI provider preset its fixed texts: a raw value, a default endpoint and a default
 * model. The id and the hash are both derived from the raw value, so rewording one of those texts
 * changes them as well.
 */
#include "Core/Models/AIProviderPreset.h"

#include "Core/Models/RawValueLookup.h"

#include <QHashFunctions>

QString rawValue(AIProviderPreset preset) {
    switch (preset) {
    case AIProviderPreset::localSmart: return QStringLiteral("Local Smart Analyzer (Offline)");
    case AIProviderPreset::openAI: return QStringLiteral("OpenAI API");
    case AIProviderPreset::ollama: return QStringLiteral("Ollama (Local LLM)");
    case AIProviderPreset::customOpenAICompatible: return QStringLiteral("Custom OpenAI-Compatible");
    }
    // Every enumerator returns above, so only a number cast from outside the enumeration gets
    // here, and that is undefined behaviour. A new preset needs its own case in all three
    // switches.
    Q_UNREACHABLE();
}

// Searches only the presets in `allAIProviderPresetCases()`, so a new enumerator must join that
// array too.
std::optional<AIProviderPreset> aiProviderPresetFromRawValue(QStringView text) {
    return enumFromRawValue<AIProviderPreset>(allAIProviderPresetCases(), text);
}

QString id(AIProviderPreset preset) { return rawValue(preset); }

QString defaultBaseURL(AIProviderPreset preset) {
    switch (preset) {
    case AIProviderPreset::localSmart: return {};
    case AIProviderPreset::openAI: return QStringLiteral("https://api.openai.com/v1/chat/completions");
    // A local server answers on the loopback host without encryption.
    case AIProviderPreset::ollama: return QStringLiteral("http://localhost:11434/v1/chat/completions");
    case AIProviderPreset::customOpenAICompatible:
        return QStringLiteral("https://openrouter.ai/api/v1/chat/completions");
    }
    Q_UNREACHABLE();
}

QString defaultModel(AIProviderPreset preset) {
    switch (preset) {
    case AIProviderPreset::localSmart: return QStringLiteral("heuristic-diff-v1");
    case AIProviderPreset::openAI: return QStringLiteral("gpt-4o-mini");
    case AIProviderPreset::ollama: return QStringLiteral("qwen2.5-coder:7b");
    case AIProviderPreset::customOpenAICompatible: return QStringLiteral("anthropic/claude-3.5-haiku");
    }
    Q_UNREACHABLE();
}

size_t qHash(AIProviderPreset preset, size_t seed) { return qHash(rawValue(preset), seed); }
