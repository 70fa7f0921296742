#pragma once

#include "Core/Models/RefModels.h"

#include <QList>
#include <QString>

// How to name the local branch `branchName` to a git command that takes any revision. Git reads a bare name
// as a tag before a branch, so while a tag of the same name exists (a release branch that moved on from its
// tag) the branch is named in full; otherwise the name stays as it is, and so does every text made of it
// (git's merge message, an archive's file name).
QString unambiguousBranchRef(const QString& branchName, bool tagOfTheNameExists);
QString unambiguousBranchRef(const QString& branchName, const QList<TagItem>& tags);
