/*
 * Hands the active repository's folder, or a file in it, to other applications, and adds ignore
 * rules as a git action. Launches go through one ApplicationLauncher, made on first use unless one
 * was set before, whose later failures come back as error toasts. The path is checked on disk
 * before a launch, and a missing one gives a toast instead. Without an active repository nothing
 * happens.
 */
#include "Core/State/WorkspaceStore+GitAction.h"

#include "Core/Platform/DesktopApplicationLauncher.h"
#include "Core/State/LocalPath.h"
#include "Core/Tools/PreferredApplications.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

// The launcher must not be null, as it is used right here. It is shared and may outlive the store,
// which is why its report holds a QPointer.
void WorkspaceStore::setApplicationLauncher(std::shared_ptr<ApplicationLauncher> launcher) {
    // What could not be started becomes an error toast, also when the launcher only learns it later.
    launcher->setFailureReport([store = QPointer<WorkspaceStore>(this)](const QString& message) {
        if (store) store->showToast(message, QStringLiteral("exclamationmark.triangle.fill"), /*isError*/ true);
    });
    // Stored only once the report is in place, so no launch through applicationLauncher() can come
    // before it.
    m_applicationLauncher = std::move(launcher);
}

ApplicationLauncher& WorkspaceStore::applicationLauncher() {
    // The default goes through the setter too, so that it gets the same failure report as a
    // launcher set from outside.
    if (!m_applicationLauncher) setApplicationLauncher(std::make_shared<DesktopApplicationLauncher>());
    return *m_applicationLauncher;
}

void WorkspaceStore::openActiveRepoInExternalApp(const QString& appName) {
    const auto repository = activeRepository();
    if (!repository) return;
    // The expanded path is the one checked and launched; the toast shows the path as the
    // repository stores it.
    const QString folder = expandedLocalPath(repository->localPath);
    if (!QFileInfo::exists(folder)) {
        showToast(QStringLiteral("Directory not found on disk: ") + repository->localPath,
                  QStringLiteral("exclamationmark.triangle.fill"), /*isError*/ true);
        return;
    }
    // "Finder" stands for the file manager and is not looked up as an application name.
    if (appName == u"Finder")
        applicationLauncher().revealInFileManager(folder);
    else
        applicationLauncher().openInApplication(appName, folder);
}

void WorkspaceStore::openActiveRepoInPreferredTerminal() {
    // The settings' name "iTerm2" differs from the application's own name.
    const QString terminal = PreferredApplications::terminal();
    openActiveRepoInExternalApp(terminal == u"iTerm2" ? QStringLiteral("iTerm") : terminal);
}

void WorkspaceStore::openActiveRepoInPreferredMergeTool() {
    // The merge tool and the diff tool share one setting.
    openActiveRepoInExternalApp(PreferredApplications::diffTool());
}

void WorkspaceStore::openFileInExternalEditor(const QString& path, const std::optional<QString>& appName) {
    const auto repository = activeRepository();
    if (!repository) return;
    // The path is relative to the repository folder. Cleaning removes doubled slashes:
    // "/home/me/notes/" and "docs/a.txt" give "/home/me/notes/docs/a.txt".
    const QString filePath = QDir::cleanPath(expandedLocalPath(repository->localPath) + u'/' + path);
    if (!QFileInfo::exists(filePath)) {
        showToast(QStringLiteral("File no longer exists on disk"), QStringLiteral("exclamationmark.triangle"),
                  /*isError*/ true);
        return;
    }
    // Without a name the choice is left to the default application for the file.
    if (appName)
        applicationLauncher().openInApplication(*appName, filePath);
    else
        applicationLauncher().openWithDefaultApplication(filePath);
}

void WorkspaceStore::addIgnoreRule(const QString& pattern, IgnoreFileTarget target) {
    const auto repository = activeRepository();
    if (!repository) return;
    // Reloaded also when the pattern was there already, so files it ignores leave the working copy.
    runGitAction(repository->id,
                 [actor = actorFor(*repository), pattern, target] { return actor->appendIgnorePattern(pattern, target); },
                 {.afterSuccess = true, .afterFailure = false}, [](bool) {},
                 [pattern, fileName = rawValue(target)](bool appended) {
                     if (appended)
                         return ToastMessage{.title = QStringLiteral("Added \u201C%1\u201D to %2").arg(pattern, fileName),
                                             .symbol = QStringLiteral("eye.slash.fill")};
                     return ToastMessage{.title = QStringLiteral("\u201C%1\u201D is already in %2").arg(pattern, fileName),
                                         .symbol = QStringLiteral("info.circle")};
                 });
}
