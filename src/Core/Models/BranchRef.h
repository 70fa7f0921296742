#pragma once

#include "Core/Models/RefModels.h"

#include <QList>
#include <QString>

#include <optional>

// How refs are named to git. Git reads a bare name by its first rule that finds a ref: "<name>" itself
// (HEAD, ORIG_HEAD, FETCH_HEAD), then refs/<name> (refs/stash), a tag, a local branch, a remote-tracking
// branch; a full-length hash is read as the commit before any of them. So a branch reaches git by its plain
// name only where git itself says that name means this branch, else in full; a commit as its full hash, and
// as `commitRevision` where the command looks for a local branch of the name first.

// The full name of the local branch `branchName` ("refs/heads/main"), which git reads as that branch and
// nothing else: in refspecs, and wherever a bare name could be taken for another ref or a path.
QString fullBranchRef(const QString& branchName);

// The full name of the remote-tracking branch `branchName` of `remote` ("refs/remotes/origin/main").
QString fullRemoteBranchRef(const QString& remote, const QString& branchName);
// The full name of the tag `tagName` ("refs/tags/v1"). A tag always reaches git in full: git reads a bare
// name as "refs/<name>" first, so a tag "stash" would otherwise be the stash entry.
QString fullTagRef(const QString& tagName);

// Whether `name` is written as a commit's full hash (40, or in a SHA-256 repository 64, lower-case hex
// digits), which git's reading of a revision takes as that object before any ref of the name.
bool isFullCommitHash(const QString& name);

// How the commit of the full hash `sha` reaches git: "<sha>^{commit}". Checkout, switch, branch and worktree
// add look for a local branch of the name they are given before they read it as a commit, so a branch named
// like the hash would stand in for it. No ref can be named with "^": git reads this form as that commit only.
QString commitRevision(const QString& sha);

// The local branch a full ref names ("refs/heads/main" gives "main"); none for any other ref. Git's own short
// form is no branch name to hand back: while a tag "main" exists it is "heads/main".
std::optional<QString> localBranchOfRef(const QString& fullRef);

// The name people know the ref `ref` by: a full ref without its "refs/<kind>/" ("refs/remotes/origin/x" gives
// "origin/x"); any other text as it is. For texts made for people (toasts, git's merge message, file names).
QString plainRefName(const QString& ref);

// How a git command that takes any revision must be given the ref `fullRef`, from `gitsShortName`, git's own
// shortest name for it (`%(refname:short)`, empty when unknown): the plain name where git reads that as this
// ref, so texts git makes of it (the merge message) stay plain; else the full ref.
QString revisionOfRef(const QString& fullRef, const QString& gitsShortName);

// The local branch `name` named as `revisionOfRef` names it, by what git answered when `branches` were listed;
// in full when it is not among them.
QString localBranchRevision(const QString& name, const QList<Branch>& branches);

// What git takes for the checkout `currentBranch` shows (see CheckedOutBranch.h): its branch, named as
// `localBranchRevision` names it, else "HEAD".
QString checkoutRef(const QString& currentBranch, const QList<Branch>& branches);
