/*
 * Finds a branch's upstream by listing refs with git and picking the line whose full name matches
 * exactly. A run that prints nothing gives no line to match, so it ends as nullopt.
 */
#include "Core/GitEngine/BranchUpstream.h"

#include "Core/GitEngine/RepositoryActor.h"
#include "Core/Models/BranchRef.h"

std::optional<QString> configuredUpstream(const RepositoryActor& actor, const QString& branch) {
    const QString localRef = fullBranchRef(branch);
    // The pattern also matches branches below the name ("feature/x"): only the branch itself counts.
    const QString listing = actor.cli()
                                .run({"for-each-ref", "--format=%(refname)%1f%(upstream)", localRef},
                                     actor.repositoryURL(), {.allowNonZeroExit = true})
                                .stdout;
    for (const QStringView line : QStringView(listing).split(u'\n', Qt::SkipEmptyParts)) {
        // The format puts the byte 0x1f between the two names, so the ref is what precedes it and
        // the upstream what follows.
        const qsizetype separator = line.indexOf(u'\x1f');
        if (separator < 0 || line.first(separator) != localRef) continue;
        const QString upstream = line.sliced(separator + 1).toString();
        // A branch without an upstream still gets a line, with nothing after the separator.
        if (!upstream.isEmpty()) return upstream;
    }
    return std::nullopt;
}
