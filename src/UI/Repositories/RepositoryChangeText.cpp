#include "UI/Repositories/RepositoryChangeText.h"

#include "Core/Models/ChangedFileCount.h"

using Tone = RepositoryChangeIndicator::Tone;

RepositoryChangeIndicator rowChangeIndicator(const RepositoryItem& repository) {
    if (repository.workingCopyFiles.isEmpty()) return {Tone::clean, QStringLiteral("Clean")};
    if (const int conflicts = repository.conflictCount(); conflicts > 0)
        return {Tone::conflicted, QString::number(conflicts) + QStringLiteral(" conflict")};
    return {Tone::changed, QString::number(changedFileCount(repository.workingCopyFiles)) + QStringLiteral(" changed")};
}

RepositoryChangeIndicator cardChangeIndicator(const RepositoryItem& repository) {
    if (repository.workingCopyFiles.isEmpty()) return {Tone::clean, {}};
    const QString text = QString::number(changedFileCount(repository.workingCopyFiles)) + QStringLiteral(" changes");
    return {repository.conflictCount() > 0 ? Tone::conflicted : Tone::changed, text};
}
