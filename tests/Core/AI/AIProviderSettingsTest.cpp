/*
 * Checks how the stored AI settings turn into a preset, endpoint and model for two readers,
 * effective() and forCommitMessage(). Each row of one table is written to QSettings, then both
 * readers are compared with the values expected of them. They differ in one row: a stored empty
 * text is replaced by the preset's default in effective() but stays empty in forCommitMessage().
 * Settings outlive a test, so the fixture removes the three keys before and after.
 */
#include <gtest/gtest.h>

#include <QSettings>

#include "Core/AI/AIProviderSettings.h"

#include <optional>

namespace {

class AIProviderSettingsTest : public testing::Test {
protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }

    static void clear() {
        QSettings settings;
        for (const QStringView key : {AIProviderSettings::providerKey, AIProviderSettings::endpointKey,
                                      AIProviderSettings::modelKey})
            settings.remove(key.toString());
    }

    // Stores each value that is given and removes the key of each that is not.
    static void store(std::optional<QString> provider, std::optional<QString> endpoint, std::optional<QString> model) {
        QSettings settings;
        // An empty optional and an optional holding an empty string are different inputs: the
        // first removes the key, the second stores "". Removal also keeps the previous row's value
        // out of the next one, for instance the " " endpoint ahead of the row with the lower-case
        // preset name.
        const std::pair<QStringView, std::optional<QString>> values[] = {
            {AIProviderSettings::providerKey, provider},
            {AIProviderSettings::endpointKey, endpoint},
            {AIProviderSettings::modelKey, model},
        };
        for (const auto& [key, value] : values) {
            if (value)
                settings.setValue(key.toString(), *value);
            else
                settings.remove(key.toString());
        }
    }
};

// The stored provider name has to match these letter for letter, since "openai api" yields
// localSmart below.
const QString openAIName = QStringLiteral("OpenAI API");
const QString ollamaName = QStringLiteral("Ollama (Local LLM)");

} // namespace

TEST_F(AIProviderSettingsTest, EachReadSuppliesItsOwnDefaults) {
    const std::nullopt_t absent = std::nullopt;
    // The expected endpoints come from defaultBaseURL(), so a changed default there leaves this
    // test passing, while the model names are written out and must be edited along with the code.
    const QString openAIURL = defaultBaseURL(AIProviderPreset::openAI);
    const QString ollamaURL = defaultBaseURL(AIProviderPreset::ollama);
    struct Case {
        const char* name;
        std::optional<QString> provider, endpoint, model;
        AIProviderSettings effective;
        AIProviderSettings forCommitMessage;
    };
    // Emptiness is tested without trimming, so the endpoint " " is kept by both readers. A
    // provider that matches no preset falls back to localSmart, yet a stored endpoint and model
    // survive it: "m" stays "m".
    const Case cases[] = {
        {"nothing stored", absent, absent, absent,
         {AIProviderPreset::localSmart, "", "heuristic-diff-v1"},
         {AIProviderPreset::localSmart, "", "heuristic-diff-v1"}},
        {"a preset alone", openAIName, absent, absent,
         {AIProviderPreset::openAI, openAIURL, "gpt-4o-mini"},
         {AIProviderPreset::openAI, openAIURL, "gpt-4o-mini"}},
        {"stored empty texts", openAIName, "", "",
         {AIProviderPreset::openAI, openAIURL, "gpt-4o-mini"},
         {AIProviderPreset::openAI, "", ""}},
        {"stored texts", ollamaName, "http://10.0.0.2:11434/v1/chat/completions", "llama3",
         {AIProviderPreset::ollama, "http://10.0.0.2:11434/v1/chat/completions", "llama3"},
         {AIProviderPreset::ollama, "http://10.0.0.2:11434/v1/chat/completions", "llama3"}},
        {"a blank endpoint is not empty", ollamaName, " ", absent,
         {AIProviderPreset::ollama, " ", "qwen2.5-coder:7b"},
         {AIProviderPreset::ollama, " ", "qwen2.5-coder:7b"}},
        {"a preset in another letter case", "openai api", absent, absent,
         {AIProviderPreset::localSmart, "", "heuristic-diff-v1"},
         {AIProviderPreset::localSmart, "", "heuristic-diff-v1"}},
        {"an unknown preset keeps the stored texts", "Claude", "https://example.test/v1", "m",
         {AIProviderPreset::localSmart, "https://example.test/v1", "m"},
         {AIProviderPreset::localSmart, "https://example.test/v1", "m"}},
        {"the ollama preset", ollamaName, absent, absent,
         {AIProviderPreset::ollama, ollamaURL, "qwen2.5-coder:7b"},
         {AIProviderPreset::ollama, ollamaURL, "qwen2.5-coder:7b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store(c.provider, c.endpoint, c.model);
        EXPECT_EQ(AIProviderSettings::effective(), c.effective);
        EXPECT_EQ(AIProviderSettings::forCommitMessage(), c.forCommitMessage);
    }
}
