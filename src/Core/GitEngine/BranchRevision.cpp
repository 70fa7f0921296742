#include "Core/GitEngine/BranchRevision.h"

#include "Core/GitEngine/RepositoryActor.h"
#include "Core/Models/BranchRef.h"

QString branchRevision(const RepositoryActor& actor, const QString& name) {
    if (name.isEmpty()) return name;
    const QString fullRef = name.startsWith(u"refs/") ? name : fullBranchRef(name);
    // The pattern also matches refs below the name ("<ref>/x"), so the ref is the line of its own full name;
    // git's short name for it says whether the plain name reads as that ref.
    const QString listing = actor.cli()
                                .run({"for-each-ref", "--format=%(refname)%1f%(refname:short)", fullRef},
                                     actor.repositoryURL(), {.allowNonZeroExit = true})
                                .stdout;
    for (const QString& line : listing.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(QChar(0x1f));
        if (fields.size() == 2 && fields[0] == fullRef) return revisionOfRef(fullRef, fields[1]);
    }
    return name;
}

QString startPointRevision(const RepositoryActor& actor, const QString& startPoint) {
    return isFullCommitHash(startPoint) ? commitRevision(startPoint) : branchRevision(actor, startPoint);
}
