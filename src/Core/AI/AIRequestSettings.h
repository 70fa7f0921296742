#pragma once

#include "Core/Models/AIProviderPreset.h"

#include <QString>

// The AI settings one operation works with, read once before it starts and passed by value, so a change
// made in the settings meanwhile reaches only later operations.
struct AIRequestSettings {
    AIProviderPreset provider = AIProviderPreset::localSmart;
    QString endpoint{};
    QString model{};
    QString apiKey{};

    bool operator==(const AIRequestSettings&) const = default;
};
