#include "Core/GitEngine/RepositoryActor.h"

#include "Core/GitEngine/GitArgumentGuards.h"

#include <QDir>

void RepositoryActor::exportArchive(const QString& ref, const QString& format, const QString& destinationPath) const {
    requireNotOption(ref, "revision");
    const QString prefix = QDir(m_repositoryURL).dirName() + u'/';
    git({"archive", "--format=" + format, "--prefix=" + prefix, "-o", destinationPath, "--end-of-options", ref});
}
