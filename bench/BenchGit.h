#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstdlib>

// Runs git in `folder` with a fixed identity and returns its standard output: how the benchmarks build their
// repositories and time git's own work.
inline QByteArray runGit(const QString& folder, const QStringList& arguments) {
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start("git", QStringList{"-c", "user.name=Bench", "-c", "user.email=bench@kelvo.test"} + arguments);
    process.waitForFinished(-1);
    return process.readAllStandardOutput();
}

// Keeps the system's and the user's own git settings out of the benchmarks' repositories and git runs.
inline void ignoreOutsideGitSettings() {
    setenv("GIT_CONFIG_NOSYSTEM", "1", 1);
    setenv("GIT_CONFIG_GLOBAL", "/dev/null", 1);
}
