#include "Core/Platform/DesktopApplicationLauncher.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {

// xdg-open's own exit codes, as a user would say them.
QString xdgOpenProblem(int exitCode) {
    switch (exitCode) {
    case 2:
        return QStringLiteral("it no longer exists");
    case 3:
        return QStringLiteral("no application to open it is installed");
    case 4:
        return QStringLiteral("the desktop could not open it");
    default:
        return QStringLiteral("xdg-open ended with exit code %1").arg(exitCode);
    }
}

QString quotedFileName(const QString& path) {
    const QFileInfo info(path);
    return u'\u201C' + (info.fileName().isEmpty() ? info.absoluteFilePath() : info.fileName()) + u'\u201D';
}

// A report of what went wrong that passes it on to `report` as "`failurePrefix`: <what went wrong>".
ApplicationLauncher::FailureReport prefixed(const ApplicationLauncher::FailureReport& report, const QString& failurePrefix) {
    return [report, failurePrefix](const QString& problem) { report(failurePrefix + QStringLiteral(": ") + problem); };
}

// Runs xdg-open on `path` and hands what went wrong, if anything, to `report`.
void openWithXdgOpen(const QString& path, const QStringList& executableFolders,
                     const ApplicationLauncher::FailureReport& report) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-open"), executableFolders);
    if (program.isEmpty()) {
        report(QStringLiteral("xdg-open is not installed"));
        return;
    }
    // Watched to its end for its exit code. Its output goes nowhere: the application it starts inherits the
    // streams and may outlive both xdg-open and this process. Owned by the application object, so it never
    // outlives the event loop that reports its end.
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProgram(program);
    process->setArguments({path});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process, [process, report](int exitCode, QProcess::ExitStatus status) {
        if (status == QProcess::NormalExit && exitCode != 0) report(xdgOpenProblem(exitCode));
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, report](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart) return;
        report(process->errorString());
        process->deleteLater();
    });
    process->start();
}

}  // namespace

DesktopApplicationLauncher::DesktopApplicationLauncher(ApplicationSearchPaths searchPaths)
    : m_searchPaths(std::move(searchPaths)) {}

void DesktopApplicationLauncher::openInApplication(const QString& appName, const QString& path) {
    const auto command = applicationCommand(appName, path, m_searchPaths);
    if (!command) {
        reportFailure(notInstalledMessage(appName));
        return;
    }
    start(appName, *command);
}

void DesktopApplicationLauncher::openInTextEditor(const QString& path) {
    const auto command = textEditorCommand(path, m_searchPaths);
    if (!command) {
        reportFailure(QStringLiteral("Could not open %1: no text editor is set for plain text").arg(quotedFileName(path)));
        return;
    }
    start(QStringLiteral("the text editor"), *command);
}

void DesktopApplicationLauncher::start(const QString& appName, const ApplicationCommand& command) const {
    QString problem;
    if (!startDetached(command, &problem)) reportFailure(QStringLiteral("Could not start %1: %2").arg(appName, problem));
}

void DesktopApplicationLauncher::revealInFileManager(const QString& path, FailureReport onProblem) {
    const QString absolutePath = QFileInfo(path).absoluteFilePath();
    const QString folder = QFileInfo(absolutePath).absolutePath();
    const FailureReport report =
        onProblem ? std::move(onProblem)
                  : prefixed(failureReport(),
                             QStringLiteral("Could not show %1 in the file manager").arg(quotedFileName(absolutePath)));
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openWithXdgOpen(folder, m_searchPaths.executableFolders, report);
        return;
    }
    QDBusMessage showItems =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
                                       QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    showItems << QStringList{QUrl::fromLocalFile(absolutePath).toString(QUrl::FullyEncoded)} << QString();
    // Asynchronous, so a file manager that is slow to start never holds up the window. The fallback takes
    // copies of what it needs, as the launcher may be gone by the time the bus answers.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(showItems));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [folders = m_searchPaths.executableFolders, report, folder](QDBusPendingCallWatcher* call) {
                         // No file manager offers the service.
                         if (call->isError()) openWithXdgOpen(folder, folders, report);
                         call->deleteLater();
                     });
}

void DesktopApplicationLauncher::openWithDefaultApplication(const QString& path) {
    const QString absolutePath = QFileInfo(path).absoluteFilePath();
    openWithXdgOpen(absolutePath, m_searchPaths.executableFolders,
                    prefixed(failureReport(), QStringLiteral("Could not open %1").arg(quotedFileName(absolutePath))));
}
