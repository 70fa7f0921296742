#pragma once

#include "Core/Models/AIProviderPreset.h"

#include <QString>
#include <QUrl>

#include <optional>

// Whether an AI operation asks the model: the endpoint to ask, or none when the offline analyser answers.
// The model is asked only when the provider is not the offline one, `endpointURL` is a non-empty URL and,
// for the OpenAI and the custom presets, `apiKey` is not blank (a local Ollama server needs none).
std::optional<QUrl> modelEndpoint(AIProviderPreset provider, const QString& endpointURL, const QString& apiKey);
