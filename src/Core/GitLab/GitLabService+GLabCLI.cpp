/*
 * Finds an installed glab tool and asks it for the token it holds for a host. The search list can
 * be replaced at run time, so it sits behind a mutex, while the process itself runs without the
 * lock.
 */
#include "Core/GitLab/GitLabService.h"

#include <QFileInfo>
#include <QMutex>
#include <QProcess>

namespace {

// The tool answers from its own configuration; a hung one must not hold a sign-in forever.
constexpr int glabTimeoutMilliseconds = 15'000;

// Guards the list below. testCandidatePaths takes no lock itself, so its callers must hold this
// one.
QMutex candidatePathsMutex;
QStringList& testCandidatePaths() {
    static QStringList paths;
    return paths;
}

}  // namespace

QStringList GitLabService::glabCandidatePaths() {
    const QMutexLocker lock(&candidatePathsMutex);
    if (!testCandidatePaths().isEmpty()) return testCandidatePaths();
    return {QStringLiteral("/opt/homebrew/bin/glab"), QStringLiteral("/usr/local/bin/glab"),
            QStringLiteral("/usr/bin/glab")};
}

void GitLabService::setGLabCandidatePathsForTesting(const QStringList& paths) {
    const QMutexLocker lock(&candidatePathsMutex);
    testCandidatePaths() = paths;
}

std::optional<QString> GitLabService::readTokenFromGLabCLI(const QString& host) {
    QString tool;
    for (const QString& path : glabCandidatePaths()) {
        const QFileInfo candidate(path);
        // A directory can carry the executable bit too, hence both tests.
        if (candidate.isFile() && candidate.isExecutable()) {
            tool = path;
            break;
        }
    }
    if (tool.isEmpty()) return std::nullopt;

    QProcess process;
    process.setProgram(tool);
    process.setArguments({QStringLiteral("config"), QStringLiteral("get"), QStringLiteral("token"),
                          QStringLiteral("--host"), host});
    // With the null device as input, a tool that prompts reads end of file instead of waiting for
    // an answer.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted()) return std::nullopt;
    if (!process.waitForFinished(glabTimeoutMilliseconds)) {
        process.kill();
        // Waits for the killed process to end before the QProcess is destroyed.
        process.waitForFinished();
        return std::nullopt;
    }
    // The exit code means something only after a normal exit, so a crash is ruled out first.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) return std::nullopt;
    const QString token = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    if (token.isEmpty()) return std::nullopt;
    return token;
}
