#pragma once

#include "Core/Models/OperationStateModels.h"
#include "Core/Models/WorktreeLFSBisectModels.h"

#include <QList>
#include <QStringList>
#include <QStringView>

// Readers of a conflicted file's text, of the worktree list and of the Git LFS listings. Pure functions
// that never throw: what they cannot read they skip.
namespace GitParsers {

// A conflicted file's three index stages, in the form the working file has them (as git checks them
// out); a stage git does not have is empty.
struct ConflictStageTexts {
    QStringView base;
    QStringView ours;
    QStringView theirs;
};

// The working-tree text of a conflicted file split into runs of common lines and conflict blocks, in
// text order. Joining the segments' written texts (a run's text, an unresolved block's marker form) with
// line feeds gives the text back, carriage returns included.
//
// A block whose closing marker ends the text ends the file: the line feed git ends its marker with is
// then no line of the file, and the stages say how each side ends the file instead (a side whose stage
// cannot tell ends in a line feed).
//
// A marker line is seven "<", "|", "=" or ">" at the start of a line, followed by the end of the line or
// white space (a label), as git writes them; a line of more than seven such characters (a heading's
// underline, say) is content. A base section ("|||||||", diff3 style) is read when present. A block
// that is never closed is not a conflict: its lines, markers included, stay as common text. The common
// runs share `rawText` rather than copy it.
QList<ConflictFileDocument::ConflictSegment> parseConflictMarkers(const QString& rawText,
                                                                  const ConflictStageTexts& stages = {});

// The worktrees, main worktree first.
//   worktree list --porcelain
QList<WorktreeItem> parseWorktrees(QStringView output);

// The tracked path patterns, in listing order; the excluded patterns listed after them are left out.
//   lfs track
QStringList parseLFSTrackOutput(QStringView output);

// A tracked pattern as listed (from the top of the working tree: "sub/*.psd") and the attributes file that
// sets it ("sub/.gitattributes").
struct LFSTrackedPattern {
    QString pattern;
    QString attributesFile;

    bool operator==(const LFSTrackedPattern&) const = default;
};
// As parseLFSTrackOutput, each pattern with the file it comes from.
//   lfs track
QList<LFSTrackedPattern> parseLFSTrackedPatterns(QStringView output);

// The files stored in Git LFS.
//   lfs ls-files --size
QList<GitLFSFile> parseLFSFilesOutput(QStringView output);

}  // namespace GitParsers
