#include "Core/Platform/DesktopApplicationLauncher.h"

#include "Core/Platform/ApplicationCommand.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace {

bool startDetached(const ApplicationCommand& command) {
    QProcess process;
    process.setProgram(command.program);
    process.setArguments(command.arguments);
    process.setWorkingDirectory(command.workingDirectory);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    return process.startDetached();
}

}  // namespace

void DesktopApplicationLauncher::openInApplication(const QString& appName, const QString& path) {
    openFileInApplication(appName, path);
}

bool DesktopApplicationLauncher::openFileInApplication(const QString& appName, const QString& path) {
    const auto command = applicationCommand(appName, path, ApplicationSearchPaths::ofSession());
    return command && startDetached(*command);
}

bool DesktopApplicationLauncher::compareFilesInApplication(const QString& toolName, const QString& before,
                                                           const QString& after) {
    auto command = applicationCommand(toolName, before, ApplicationSearchPaths::ofSession());
    if (!command) return false;
    command->arguments << after;
    return startDetached(*command);
}

void DesktopApplicationLauncher::revealInFileManager(const QString& path) {
    const QString absolutePath = QFileInfo(path).absoluteFilePath();
    const auto openFolder = [absolutePath] {
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(absolutePath).absolutePath()));
    };
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openFolder();
        return;
    }
    QDBusMessage showItems =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
                                       QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    showItems << QStringList{QUrl::fromLocalFile(absolutePath).toString(QUrl::FullyEncoded)} << QString();
    // Asynchronous, so a file manager that is slow to start never holds up the window.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(showItems));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [openFolder](QDBusPendingCallWatcher* call) {
        if (call->isError()) openFolder();  // no file manager offers the service
        call->deleteLater();
    });
}

void DesktopApplicationLauncher::openWithDefaultApplication(const QString& path) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}
