#pragma once

// Shared by the tests of the actor's working-copy, line-staging, commit-contents and index operations.

#include "Core/GitEngine/RepositoryActor.h"
#include "GitEngineTestSupport.h"
#include "support/TempRepo.h"

#include <QList>
#include <QString>

#include <optional>
#include <ostream>

// An actor whose git cannot start: any run it makes throws GitCLIError::launchFailed.
inline RepositoryActor actorWithoutGit(const TempRepo& repo) {
    return RepositoryActor(repo.path(), GitCLIExecutor(repo.filePath("no-such-git")));
}

// One line of a hunk as the tests compare it.
struct ShownLine {
    DiffLine::Kind kind = DiffLine::Kind::context;
    std::optional<int> oldLineNumber;
    std::optional<int> newLineNumber;
    QString content;
    bool isStaged = false;

    bool operator==(const ShownLine&) const = default;
};

inline QList<ShownLine> shownLines(const DiffHunk& hunk) {
    QList<ShownLine> lines;
    for (const DiffLine& line : hunk.lines)
        lines.append({line.kind, line.oldLineNumber, line.newLineNumber, line.content, line.isStaged});
    return lines;
}

inline void PrintTo(const ShownLine& line, std::ostream* out) {
    static const char* const kinds[] = {" ", "+", "-"};
    *out << kinds[int(line.kind)] << line.content.toStdString() << " (" << line.oldLineNumber.value_or(0) << ","
         << line.newLineNumber.value_or(0) << (line.isStaged ? ", staged)" : ")");
}
