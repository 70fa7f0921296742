#include "Core/GitEngine/GitCLIExecutor.h"

#include "Core/GitEngine/ChildProcess.h"
#include "Core/GitEngine/GitActivityLog.h"
#include "Core/GitEngine/GitOutputText.h"
#include "Core/GitEngine/ProgressLineSplitter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMap>

#include <unistd.h>

namespace {

using Environment = QMap<QByteArray, QByteArray>;

// The application's environment, less the variables that would point git at another repository than
// the one in the working folder (a parent git process, a hook or a terminal may have set them).
Environment inheritedEnvironment() {
    Environment environment;
    for (char** entry = environ; entry && *entry; ++entry) {
        const QByteArrayView text(*entry);
        const qsizetype equals = text.indexOf('=');
        if (equals > 0) environment.insert(text.first(equals).toByteArray(), text.sliced(equals + 1).toByteArray());
    }
    for (const char* name : {"GIT_DIR", "GIT_WORK_TREE", "GIT_INDEX_FILE"}) environment.remove(name);
    environment.insert("GIT_TERMINAL_PROMPT", "0");
    return environment;
}

QList<QByteArray> entries(const Environment& environment) {
    QList<QByteArray> list;
    list.reserve(environment.size());
    for (auto variable = environment.cbegin(); variable != environment.cend(); ++variable)
        list.append(variable.key() + '=' + variable.value());
    return list;
}

// Pinned so that git's messages and formats are the ones the parsers read, and so that git is found
// with its helpers whatever PATH the application was started with.
QList<QByteArray> runEnvironment(const GitRunOptions& options) {
    constexpr QByteArrayView searchPath = "/opt/homebrew/bin:/usr/local/bin:/usr/bin:/bin";
    Environment environment = inheritedEnvironment();
    environment.insert("LC_ALL", "C.UTF-8");
    const QByteArray inheritedPath = environment.value("PATH");
    environment.insert("PATH", inheritedPath.isEmpty() ? searchPath.toByteArray()
                                                       : searchPath.toByteArray() + ':' + inheritedPath);
    if (options.isBackgroundRead) environment.insert("GIT_OPTIONAL_LOCKS", "0");
    for (auto variable = options.extraEnvironment.cbegin(); variable != options.extraEnvironment.cend(); ++variable)
        environment.insert(variable.key().toUtf8(), variable.value().toUtf8());
    return entries(environment);
}

QString fullCommand(const QStringList& arguments) { return "git " + arguments.join(u' '); }

void postToActivityLog(GitCommandLogEntry entry) {
    // Without an application object there is no main loop to hand the entry to, and nothing to show it.
    if (!QCoreApplication::instance()) return;
    GitActivityLog& log = GitActivityLog::shared();
    QMetaObject::invokeMethod(&log, [&log, entry = std::move(entry)] { log.record(entry); }, Qt::QueuedConnection);
}

GitCLIResult runLogged(const QString& executable, const QStringList& arguments,
                       const std::optional<QString>& workingFolder, const GitRunOptions& options,
                       const std::function<void(const QString&)>& onProgressLine) {
    // A folder that has gone (moved, deleted, its disk unplugged) is told as such, before git is started in
    // it; git could only fail to launch there. Nothing runs, so nothing is logged.
    if (workingFolder && !QFileInfo::exists(*workingFolder))
        throw GitCLIError::invalidArgument(QStringLiteral("The folder is missing: nothing is at ") + *workingFolder + u'.');
    ChildProcess::Request request{executable, arguments, workingFolder, runEnvironment(options), std::nullopt};
    request.standardInput = options.standardInput;
    request.standardOutputLimit = options.maxOutputBytes;
    request.standardOutputLineLimit = options.maxOutputLines;

    ProgressLineSplitter splitters[2];
    ChildProcess::OutputHandler onOutput;
    if (onProgressLine)
        onOutput = [&](ChildProcess::Stream stream, QByteArrayView chunk) {
            splitters[stream == ChildProcess::Stream::standardOutput ? 0 : 1].feed(chunk, onProgressLine);
        };

    QElapsedTimer clock;
    clock.start();
    auto outcome = ChildProcess::run(request, onOutput);
    if (const auto* failure = std::get_if<ChildProcess::LaunchFailed>(&outcome))
        throw GitCLIError::launchFailed(fullCommand(arguments), failure->description);
    const qint64 durationMs = clock.elapsed();
    if (onProgressLine)
        for (ProgressLineSplitter& splitter : splitters) splitter.finish(onProgressLine);

    auto& finished = std::get<ChildProcess::Finished>(outcome);
    GitCLIResult result{.stderr = QString::fromUtf8(finished.standardError),
                        .exitCode = finished.exitStatus,
                        .isOutputCut = finished.exceededOutputLimit};
    if (options.readsOutputAsBytes)
        result.stdoutBytes = std::move(finished.standardOutput);
    else
        result.stdout = GitOutputText::decoded(finished.standardOutput);
    const auto shownOutput = [&] {
        return options.readsOutputAsBytes ? QString::fromUtf8(result.stdoutBytes) : result.stdout;
    };
    // A run stopped at its bound did not fail: it was not wanted any further.
    if (result.isOutputCut) return result;
    if (isLoggedGitRun(arguments, result.exitCode))
        postToActivityLog(GitCommandLogEntry::forRun(arguments, workingFolder, result.exitCode, durationMs,
                                                     shownOutput(), result.stderr));
    // Some failures git tells only on standard output (a merge that stops on conflicts, a commit with
    // nothing to commit): the error then carries that text rather than none.
    if (result.exitCode != 0 && !options.allowNonZeroExit)
        throw GitCLIError::nonZeroExit(fullCommand(arguments), result.exitCode,
                                       result.stderr.trimmed().isEmpty() ? shownOutput() : result.stderr);
    return result;
}

} // namespace

QString GitCLIExecutor::resolveGitPath() {
    for (const char* candidate : {"/opt/homebrew/bin/git", "/usr/local/bin/git", "/usr/bin/git"}) {
        const QFileInfo file(QString::fromLatin1(candidate));
        if (file.isFile() && file.isExecutable()) return file.filePath();
    }
    return QStringLiteral("/usr/bin/git");
}

GitCLIResult GitCLIExecutor::run(const QStringList& arguments, const std::optional<QString>& workingFolder,
                                 const GitRunOptions& options) const {
    return runLogged(m_gitExecutablePath, arguments, workingFolder, options, {});
}

GitCLIResult GitCLIExecutor::runStreaming(const QStringList& arguments, const std::optional<QString>& workingFolder,
                                          const std::function<void(const QString&)>& onProgressLine,
                                          const GitRunOptions& options) const {
    return runLogged(m_gitExecutablePath, arguments, workingFolder, options, onProgressLine);
}

std::optional<QByteArray> GitCLIExecutor::runRawData(const QStringList& arguments,
                                                     const std::optional<QString>& workingFolder) const {
    // Standard error is drained with standard output (so a chatty git cannot block on it) and dropped.
    const ChildProcess::Request request{m_gitExecutablePath, arguments, workingFolder,
                                        entries(inheritedEnvironment()), std::nullopt};
    auto outcome = ChildProcess::run(request);
    auto* finished = std::get_if<ChildProcess::Finished>(&outcome);
    if (!finished || finished->exitStatus != 0) return std::nullopt;
    return std::move(finished->standardOutput);
}

GitCLIExecutor::BoundedRawData GitCLIExecutor::runBoundedRawData(const QStringList& arguments,
                                                                 const std::optional<QString>& workingFolder,
                                                                 qsizetype maxBytes) const {
    ChildProcess::Request request{m_gitExecutablePath, arguments, workingFolder, entries(inheritedEnvironment()),
                                  std::nullopt};
    request.standardOutputLimit = maxBytes;
    auto outcome = ChildProcess::run(request);
    auto* finished = std::get_if<ChildProcess::Finished>(&outcome);
    if (!finished) return {};
    if (finished->exceededOutputLimit) return {.bytes = std::nullopt, .isTooLarge = true};
    if (finished->exitStatus != 0) return {};
    return {.bytes = std::move(finished->standardOutput)};
}
