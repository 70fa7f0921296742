#include "UI/Repositories/RepositoryChangeText.h"

using Tone = RepositoryChangeIndicator::Tone;

RepositoryChangeIndicator rowChangeIndicator(const RepositoryItem& repository) {
    if (repository.workingCopyFiles.isEmpty()) return {Tone::clean, QStringLiteral("Clean")};
    if (const int conflicts = repository.conflictCount(); conflicts > 0)
        return {Tone::conflicted, QString::number(conflicts) + QStringLiteral(" conflict")};
    return {Tone::changed, QString::number(repository.workingCopyFiles.size()) + QStringLiteral(" changed")};
}

RepositoryChangeIndicator cardChangeIndicator(const RepositoryItem& repository) {
    if (repository.workingCopyFiles.isEmpty()) return {Tone::clean, {}};
    const QString text = QString::number(repository.workingCopyFiles.size()) + QStringLiteral(" changes");
    return {repository.conflictCount() > 0 ? Tone::conflicted : Tone::changed, text};
}
