/*
 * Pins the list of AI provider presets: their order, raw texts, default models and the shape of
 * their default addresses. A table holds one row per preset and is walked in step with the listed
 * cases.
 */
#include <gtest/gtest.h>

#include <QUrl>

#include "Core/Models/AIProviderPreset.h"
#include "RawValueChecks.h"

TEST(AIProviderPreset, ListsTheFourPresetsWithTheirNamesAndDefaults) {
    struct Case { AIProviderPreset preset; const char* raw; const char* model; const char* scheme; const char* path; };
    const Case cases[] = {
        {AIProviderPreset::localSmart, "Local Smart Analyzer (Offline)", "heuristic-diff-v1", "", ""},
        {AIProviderPreset::openAI, "OpenAI API", "gpt-4o-mini", "https", "/v1/chat/completions"},
        {AIProviderPreset::ollama, "Ollama (Local LLM)", "qwen2.5-coder:7b", "http", "/v1/chat/completions"},
        {AIProviderPreset::customOpenAICompatible, "Custom OpenAI-Compatible", "anthropic/claude-3.5-haiku", "https",
         "/api/v1/chat/completions"},
    };
    // Asserted first because the loop indexes both lists with the same counter.
    ASSERT_EQ(allAIProviderPresetCases().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(allAIProviderPresetCases()[i], c.preset) << "listed in this order";
        EXPECT_EQ(rawValue(c.preset), c.raw);
        EXPECT_EQ(id(c.preset), c.raw);
        EXPECT_EQ(defaultModel(c.preset), c.model);
        // Strict parsing makes a malformed address come out as an invalid URL instead of being
        // quietly corrected, so the scheme check would then fail.
        const QUrl endpoint(defaultBaseURL(c.preset), QUrl::StrictMode);
        EXPECT_EQ(endpoint.scheme(), c.scheme);
        EXPECT_EQ(endpoint.path(), c.path);
    }
    EXPECT_TRUE(defaultBaseURL(AIProviderPreset::localSmart).isEmpty());
    const QUrl local(defaultBaseURL(AIProviderPreset::ollama));
    EXPECT_EQ(local.port(), 11434);
    // Either spelling of the local machine is accepted; the port is fixed.
    EXPECT_TRUE(local.host() == u"localhost" || local.host() == u"127.0.0.1") << local.host().toStdString();

    RawValueChecks::expectExactRoundTrip<AIProviderPreset>(allAIProviderPresetCases(), aiProviderPresetFromRawValue);
}
