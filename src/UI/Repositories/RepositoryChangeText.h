#pragma once

#include "Core/Models/LibraryModels.h"

#include <QString>

// What a repository row or card says about its working copy.
struct RepositoryChangeIndicator {
    enum class Tone { clean, changed, conflicted, missing };
    Tone tone = Tone::clean;
    QString text{};// empty when there is nothing to show

    bool operator==(const RepositoryChangeIndicator&) const = default;
};

// What every list that shows a repository says in place of its state while its folder is missing.
QString missingFolderText();
// What a pane of a repository whose folder is missing says under that title: where nothing is, and what the
// person can do about it.
QString missingFolderDescription(const QString& localPath);

// The row: "Folder Missing" while the folder is missing, else "Clean", else the conflicts alone ("3 conflicts"),
// else "5 changed".
RepositoryChangeIndicator rowChangeIndicator(const RepositoryItem& repository, bool isMissing);
// The card: "Folder Missing" while the folder is missing, else nothing when clean, else every changed file,
// conflicts included ("5 changes"), conflicted in tone when any conflict is among them.
RepositoryChangeIndicator cardChangeIndicator(const RepositoryItem& repository, bool isMissing);
