#pragma once

#include "Core/Models/LibraryModels.h"

#include <QString>

// What a repository row or card says about its working copy.
struct RepositoryChangeIndicator {
    enum class Tone { clean, changed, conflicted };
    Tone tone = Tone::clean;
    QString text{};// empty when there is nothing to show

    bool operator==(const RepositoryChangeIndicator&) const = default;
};

// The row: "Clean", else the conflicts alone ("3 conflict", singular for any count), else "5 changed".
RepositoryChangeIndicator rowChangeIndicator(const RepositoryItem& repository);
// The card: nothing when clean, else every changed file, conflicts included ("5 changes"), conflicted in tone
// when any conflict is among them.
RepositoryChangeIndicator cardChangeIndicator(const RepositoryItem& repository);
