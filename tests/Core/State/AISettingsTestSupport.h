#pragma once

// The AI settings of a store test: nothing stored (the offline analysers answer), or a local Ollama
// endpoint such as a FakeHttpServer's.

#include "Core/AI/AIProviderSettings.h"
#include "StoreActionTestSupport.h"

#include <QSettings>
#include <QString>

inline void clearAISettings() {
    QSettings settings;
    for (const QStringView key :
         {AIProviderSettings::providerKey, AIProviderSettings::endpointKey, AIProviderSettings::modelKey})
        settings.remove(key.toString());
}

inline void useOllamaAt(const QString& endpoint) {
    QSettings settings;
    settings.setValue(AIProviderSettings::providerKey.toString(), rawValue(AIProviderPreset::ollama));
    settings.setValue(AIProviderSettings::endpointKey.toString(), endpoint);
    settings.setValue(AIProviderSettings::modelKey.toString(), QStringLiteral("coder"));
}

// A store action test that starts and ends with no AI settings stored.
class AIStoreActionTest : public StoreActionTest {
protected:
    void SetUp() override {
        StoreActionTest::SetUp();
        clearAISettings();
    }
    void TearDown() override {
        clearAISettings();
        StoreActionTest::TearDown();
    }
};
