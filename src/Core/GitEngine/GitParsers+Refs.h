#pragma once

#include "Core/GitEngine/GitRefspecs.h"
#include "Core/Models/RefModels.h"

#include <QList>
#include <QStringList>
#include <QStringView>

// Readers of git's listings of branches, tags, submodules, stashes and remotes. Each is a pure function
// that never throws: lines it cannot read are skipped, missing numbers become 0 and a date that does not
// parse becomes the current time. Records are split at line feeds only (a carriage return before one is
// dropped) and empty lines are skipped.
//
// Each function documents the git arguments whose output it reads (the words after `git`, one argument
// each). "%1f" and "%x1f" are git's own escapes for the field separator U+001F, so every argument is
// plain ASCII; passing the U+001F character itself works the same.
namespace GitParsers {

// Local and remote-tracking branches, in output order; a remote's symbolic HEAD is left out.
//   for-each-ref
//   --format=%(refname)%1f%(HEAD)%1f%(objectname:short)%1f%(upstream:short)%1f%(upstream:track)
//            %1f%(upstream:remotename)%1f%(upstream:remoteref)%1f%(push:remotename)%1f%(refname:short)
//            (one argument; the fields after %(upstream:track) may be left out)
//   refs/heads refs/remotes
// A branch is remote-tracking exactly when its full name is under refs/remotes/; its names are taken from
// the full name. Git's short name is no branch name ("heads/origin/x" while a tag "origin/x" exists): it is
// kept as `gitShortName`, which tells how git must be given the branch.
// A remote name may hold "/": a remote-tracking branch belongs to the longest of `remoteNames` (the
// configured remotes) its name begins with, else to the part of its name before the first "/". The ref it
// follows there is read back through that remote's refspecs in `fetchRefspecs` (by remote name).
QList<Branch> parseBranches(QStringView output, const QStringList& remoteNames = {},
                            const QHash<QString, QList<GitRefspecs::Refspec>>& fetchRefspecs = {});

// Tags, in output order.
//   for-each-ref
//   --format=%(refname:lstrip=2)%1f%(objectname:short)%1f%(creatordate:iso-strict)%1f%(contents:subject)
//   refs/tags
// "lstrip=2" rather than "short": a tag that shares its name with a branch would be listed as "tags/<name>".
QList<TagItem> parseTags(QStringView output);

// Submodules, in output order.
//   submodule status
QList<SubmoduleItem> parseSubmodules(QStringView output);

// Stashes, newest first, each with its index in git's stash list.
//   stash list --no-show-signature --format=%gd%x1f%gs%x1f%aI%x1f%H
// The index is the line's position, so the output must hold one line per stash from stash@{0} on. The
// hash (the fourth field) is optional: without it a stash's `sha` is empty.
QList<StashEntry> parseStashes(QStringView output);

// Remotes, one per name, in the order the names first occur.
//   remote -v
QList<GitRemote> parseRemotes(QStringView output);

}  // namespace GitParsers
