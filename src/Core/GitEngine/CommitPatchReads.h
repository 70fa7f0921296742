#pragma once

#include <QByteArray>
#include <QString>

class RepositoryActor;

// Reads of one commit as patch text, in the actor's repository. Each throws GitCLIError when git fails, for
// example for a commit it does not know.
namespace CommitPatchReads {

// Whether the commit has more than one parent.
bool isMergeCommit(const RepositoryActor& actor, const QString& sha);

// `git format-patch` of the one commit, byte for byte as git writes it: its message in UTF-8 and its paths
// under "a/" and "b/", whatever the configuration says; empty for a merge commit and for a commit that
// changes nothing.
QByteArray formatPatch(const RepositoryActor& actor, const QString& sha);

// What the commit changed, to be read (explained): its patch, or for a merge commit its diff against its
// first parent, which is what the merge brought to its branch; empty for a commit that changes nothing. A
// `sha` beginning with "-" is refused.
QString changeToExplain(const RepositoryActor& actor, const QString& sha);

}  // namespace CommitPatchReads
