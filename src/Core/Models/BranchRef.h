#pragma once

#include "Core/Models/RefModels.h"

#include <QList>
#include <QString>

#include <optional>

// The full name of the local branch `branchName` ("refs/heads/main"), which git reads as that branch and
// nothing else: in refspecs, and wherever a bare name could be taken for a tag or a path.
QString fullBranchRef(const QString& branchName);

// The local branch a full ref names ("refs/heads/main" gives "main"); none for any other ref. Git's own short
// form is no branch name to hand back: while a tag "main" exists it is "heads/main".
std::optional<QString> localBranchOfRef(const QString& fullRef);

// How to name the local branch `branchName` to a git command that takes any revision. Git reads a bare name
// as a tag before a branch, so while a tag of the same name exists (a release branch that moved on from its
// tag) the branch is named in full; otherwise the name stays as it is, and so does every text made of it
// (git's merge message, an archive's file name).
QString unambiguousBranchRef(const QString& branchName, bool tagOfTheNameExists);
QString unambiguousBranchRef(const QString& branchName, const QList<TagItem>& tags);

// What git takes for the checkout `currentBranch` shows (see CheckedOutBranch.h): its branch, named as
// `unambiguousBranchRef` names it, else "HEAD".
QString checkoutRef(const QString& currentBranch, const QList<TagItem>& tags);
