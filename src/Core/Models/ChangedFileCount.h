#pragma once

#include "Core/Models/WorkingCopyModels.h"

#include <QList>

// How many files of a working copy changed: each path once, however many of its sides did. A partly staged
// file is one file, though it has a staged and an unstaged record (and counts twice in
// `RepositoryItem::dirtyCount`).
int changedFileCount(const QList<FileChange>& workingCopyFiles);
