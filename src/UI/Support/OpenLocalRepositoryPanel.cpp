/*
 * Opens a folder chooser and returns at once; the store gets the folder only when the panel
 * reports a choice.
 */
#include "UI/Support/OpenLocalRepositoryPanel.h"

#include "Core/State/WorkspaceStore.h"

#include <QFileDialog>

void presentOpenLocalRepositoryPanel(QWidget& window, WorkspaceStore& store,
                                     const std::optional<QUuid>& targetFolderID) {
    auto* panel = new QFileDialog(&window, QObject::tr("Select a local Git repository folder to add to KelvoGit."));
    panel->setObjectName(QStringLiteral("openLocalRepositoryPanel"));
    panel->setAttribute(Qt::WA_DeleteOnClose);
    // Unlike a panel that accepts any name, this mode takes only a folder that exists.
    panel->setFileMode(QFileDialog::Directory);
    panel->setOption(QFileDialog::ShowDirsOnly);
    panel->setLabelText(QFileDialog::Accept, QObject::tr("Open Repository"));
    // The store is the context object, so the connection ends with it.
    QObject::connect(panel, &QFileDialog::fileSelected, &store, [&store, targetFolderID](const QString& folder) {
        store.addRealLocalRepository(folder, targetFolderID);
    });
    panel->open();
}
