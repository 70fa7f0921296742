#pragma once

#include "Core/GitEngine/GitCLIExecutor.h"
#include "Core/Platform/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <stdexcept>

// Removes the workspace file an earlier store of the benchmarks saved (in the test-mode data folder main
// sets up, never the user's). Call it before making a store: a
// store restores the last saved workspace and loads its active repository and library summaries in the
// background, which would run beside the measurement. True, so a member can be initialised with it.
inline bool forgetSavedWorkspace() {
    QDir(DataFolder::kelvoDirectory()).removeRecursively();
    return true;
}

// Writes `content` to `path` whole, or throws.
inline void writeWholeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

// The repository a benchmark keeps in `folder` from run to run: `fill` makes its content (the folder holds a
// fresh `git init` on branch main) the first time, and again after a run that stopped before it was done.
inline QString keptRepository(const QString& folder, const std::function<void(const GitCLIExecutor&)>& fill) {
    const QString complete = folder + QStringLiteral("/.git/kelvo-bench-complete");
    if (QFileInfo::exists(complete)) return folder;
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const GitCLIExecutor git(GitCLIExecutor::resolveGitPath());
    git.run({"init", "-q", "-b", "main"}, folder);
    fill(git);
    writeWholeFile(complete, "");
    return folder;
}
