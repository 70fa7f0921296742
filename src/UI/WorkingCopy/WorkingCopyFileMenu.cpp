/*
 * Builds the context menu of one file; its entries do their work in lambdas that run when an
 * action is triggered. The lambdas copy the path, id or whole FileChange they need, so the
 * caller's `file` may go once create returns, but they hold the store by pointer, so the store
 * must outlive the menu. create adds one submenu for each ignore-file target and has
 * addIgnoreEntries fill it.
 */
#include "UI/WorkingCopy/WorkingCopyFileMenu.h"

#include "Core/GitEngine/GitIgnorePatterns.h"
#include "Core/Platform/ApplicationCommand.h"
#include "Core/State/WorkspaceStore.h"
#include "Core/Tools/ExternalDevToolsService.h"
#include "UI/Support/MenuText.h"
#include "UI/WorkingCopy/DiscardChangesDialog.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

namespace WorkingCopyFileMenu {

void addIgnoreEntries(QMenu& menu, WorkspaceStore& store, const FileChange& file, IgnoreFileTarget target) {
    WorkspaceStore* targetStore = &store;
    // Only the label goes through menuText; the pattern reaches the store as it was built. The
    // menu is the connection's context, so the connection ends with it.
    const auto add = [&](const QString& label, const QString& pattern) {
        QObject::connect(menu.addAction(menuText(label)), &QAction::triggered, &menu,
                         [targetStore, pattern, target] { targetStore->addIgnoreRule(pattern, target); });
    };
    // Each pattern matches only what its label names: the path at the root, not a name at any depth.
    add(QStringLiteral("Ignore \u201C%1\u201D").arg(file.path), GitIgnorePatterns::forPath(file.path));
    // The extension as the name writes it: on a case-sensitive file system "*.png" leaves "Logo.PNG" alone.
    const QString name = file.fileName();
    // fileExtension only decides whether there is an extension; its text is cut from the name. In
    // "Logo.PNG" the last dot is at 4, so mid(5) gives "PNG" with its case kept.
    const QString extension = file.fileExtension().isEmpty() ? QString() : name.mid(name.lastIndexOf(u'.') + 1);
    if (!extension.isEmpty())
        add(QStringLiteral("Ignore all *.%1 files").arg(extension), GitIgnorePatterns::forExtension(extension));
    const QString folder = file.directoryPath();
    if (!folder.isEmpty())
        add(QStringLiteral("Ignore folder \u201C%1/\u201D").arg(folder), GitIgnorePatterns::forFolder(folder));
}

QMenu* create(WorkspaceStore& store, const FileChange& file, QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("workingCopyFileMenu"));
    WorkspaceStore* target = &store;
    // Labels are used as given, so text that may hold an "&", such as an editor's name, must pass
    // through menuText first. The action is returned so that a caller can name it.
    const auto addItem = [menu](QMenu& into, const QString& label, auto action) {
        QAction* item = into.addAction(label);
        QObject::connect(item, &QAction::triggered, menu, action);
        return item;
    };

    if (file.status == FileStatus::conflicted) {
        addItem(*menu, QStringLiteral("Resolve in 3-Way Conflict Editor\u2026"),
                [target, path = file.path] { target->openConflictResolver(path); });
        menu->addSeparator();
    }
    // The label is fixed when the menu is built, while both labels call the same toggle with the
    // file's id.
    addItem(*menu, file.isStaged ? QStringLiteral("Unstage File") : QStringLiteral("Stage File"),
            [target, id = file.id] { target->toggleStageFile(id); });
    addItem(*menu, QStringLiteral("Stash Only This File"), [target, file] { target->stashSingleFile(file); });
    menu->addSeparator();
    // Blame and history open the same inspector; only the last argument, 0 or 1, tells them apart.
    addItem(*menu, QStringLiteral("Git Blame\u2026"), [target, path = file.path] { target->openFileInspector(path, 0); });
    addItem(*menu, QStringLiteral("File History\u2026"),
            [target, path = file.path] { target->openFileInspector(path, 1); });
    menu->addSeparator();
    for (const IgnoreFileTarget ignoreFile : allIgnoreFileTargetCases()) {
        QMenu* submenu = menu->addMenu(menuText(QStringLiteral("Ignore in ") + rawValue(ignoreFile)));
        addIgnoreEntries(*submenu, store, file, ignoreFile);
    }
    menu->addSeparator();

    QMenu* editors = menu->addMenu(QStringLiteral("Open in Editor"));
    addItem(*editors, QStringLiteral("Preferred Editor"),
            [target, path = file.path] { target->openFileInPreferredEditor(path); });
    editors->addSeparator();
    // The known editors this machine runs; each name is also what the application launcher looks for.
    for (const QString& editor :
         runnableApplications(ExternalDevToolsService::editorNames(), ApplicationSearchPaths::ofSession())) {
        // `editor` is captured by value because the loop's reference is gone by the time the entry
        // is chosen.
        addItem(*editors, menuText(editor),
                [target, path = file.path, editor] { target->openFileInExternalEditor(path, editor); });
    }
    editors->addSeparator();
    // std::nullopt stands for no named editor, in the same store call that the named editors use.
    addItem(*editors, QStringLiteral("Default App"),
            [target, path = file.path] { target->openFileInExternalEditor(path, std::nullopt); });
    addItem(*menu, QStringLiteral("Open Diff in External Diff Tool"),
            [target, file] { target->openFileInExternalDiffTool(file); });
    addItem(*menu, QStringLiteral("Copy Relative Path"), [target, path = file.path] {
        QGuiApplication::clipboard()->setText(path);
        target->showToast(QStringLiteral("Copied path"), QStringLiteral("doc.on.clipboard"));
    });
    menu->addSeparator();

    // Thrown-away work cannot be brought back, so the file is named and the choice confirmed first.
    QWidget* dialogParent = parent ? parent->window() : nullptr;
    // The dialog is made only when the entry is chosen. Its parent is the window and not the menu,
    // so it stays open when the menu is deleted; with no `parent` it has none.
    addItem(*menu, QStringLiteral("Discard Changes\u2026"), [target, file, dialogParent] {
        auto* dialog = new DiscardChangesDialog(*target, file, dialogParent);
        // open() returns at once, so the dialog lives on the heap and deletes itself when it
        // closes.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
    })->setObjectName(QStringLiteral("discardChangesAction"));
    return menu;
}

}  // namespace WorkingCopyFileMenu
