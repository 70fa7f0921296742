#include "Core/GitEngine/RepositoryActor.h"

#include "Core/GitEngine/GitPathspec.h"
#include "Core/GitEngine/UnifiedDiffArguments.h"

void RepositoryActor::discardStagedChanges(const QString& path, const std::optional<QString>& oldPath) const {
    // The staged change as a patch git can apply backwards: binary content included, the prefixes pinned
    // against user configuration, and a rename as a deletion and an addition, so each half goes back.
    QStringList arguments = QStringList{"diff", "--cached", "--binary", "--no-color", "--no-ext-diff", "--no-textconv",
                                        "--no-renames"} +
                            pinnedPathPrefixes() + QStringList{"--", literalPathspec(path)};
    if (oldPath && !oldPath->isEmpty() && *oldPath != path) arguments << literalPathspec(*oldPath);
    const QByteArray patch = git(arguments, {.readsOutputAsBytes = true}).stdoutBytes;
    if (patch.trimmed().isEmpty()) return;

    // Both sides are checked before either changes: when edits made on top of the staged change overlap
    // it, nothing moves, rather than the index losing the change while the working tree keeps it.
    const GitRunOptions withPatch{.standardInput = patch};
    git({"apply", "--check", "-R", "--cached"}, withPatch);
    git({"apply", "--check", "-R"}, withPatch);
    git({"apply", "-R", "--cached"}, withPatch);
    git({"apply", "-R"}, withPatch);
}
