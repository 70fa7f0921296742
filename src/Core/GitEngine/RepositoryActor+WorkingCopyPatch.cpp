#include "Core/GitEngine/RepositoryActor.h"

namespace {

// Pinned against user configuration: colour codes or an external diff tool's output would not apply as a
// patch, and neither would text converted for display.
const QStringList patchOptions{QStringLiteral("--no-color"), QStringLiteral("--no-ext-diff"),
                               QStringLiteral("--no-textconv")};

} // namespace

QString RepositoryActor::createPatchFromWorkingCopy(bool stagedOnly) const {
    QStringList arguments{QStringLiteral("diff")};
    if (stagedOnly) arguments.append(QStringLiteral("--cached"));
    return git(arguments + patchOptions).stdout;
}
