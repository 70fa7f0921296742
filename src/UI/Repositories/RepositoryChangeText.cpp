/*
 * Turns a repository's working copy into the short text and tone a row or card shows. Both
 * indicator functions test for a missing folder first, then for an empty file list, so conflicts
 * and counts are looked at only when files are listed.
 */
#include "UI/Repositories/RepositoryChangeText.h"

#include "Core/Models/ChangedFileCount.h"
#include "Core/Models/CountedNoun.h"

using Tone = RepositoryChangeIndicator::Tone;

QString missingFolderText() { return QStringLiteral("Folder Missing"); }

QString missingFolderDescription(const QString& localPath) {
    return QStringLiteral("Nothing is at %1. Move the folder back or reconnect its disk, or remove the repository "
                          "from the library.")
        .arg(localPath);
}

RepositoryChangeIndicator rowChangeIndicator(const RepositoryItem& repository, bool isMissing) {
    if (isMissing) return {Tone::missing, missingFolderText()};
    if (repository.workingCopyFiles.isEmpty()) return {Tone::clean, QStringLiteral("Clean")};
    // Conflicts hide the total here: with 5 changed files of which 2 conflict, the row reads "2
    // conflicts", while the card reads "5 changes" in the conflicted tone.
    if (const int conflicts = repository.conflictCount(); conflicts > 0)
        return {Tone::conflicted, countedNoun(conflicts, QStringLiteral("conflict"), QStringLiteral("conflicts"))};
    return {Tone::changed, QString::number(changedFileCount(repository.workingCopyFiles)) + QStringLiteral(" changed")};
}

RepositoryChangeIndicator cardChangeIndicator(const RepositoryItem& repository, bool isMissing) {
    if (isMissing) return {Tone::missing, missingFolderText()};
    if (repository.workingCopyFiles.isEmpty()) return {Tone::clean, {}};
    const QString text = countedNoun(changedFileCount(repository.workingCopyFiles), QStringLiteral("change"), QStringLiteral("changes"));
    return {repository.conflictCount() > 0 ? Tone::conflicted : Tone::changed, text};
}
