/*
 * Opens a folder chooser without waiting for it; the chosen folder reaches the store later,
 * through a signal.
 */
#include "UI/Support/InitNewRepositoryPanel.h"

#include "Core/State/WorkspaceStore.h"

#include <QFileDialog>

void presentInitNewRepositoryPanel(QWidget& window, WorkspaceStore& store,
                                   const std::optional<QUuid>& logicalFolderID) {
    auto* panel =
        new QFileDialog(&window, QObject::tr("Choose or create a directory to initialize a new Git repository."));
    panel->setObjectName(QStringLiteral("initNewRepositoryPanel"));
    // Nothing keeps the pointer after this function returns, so the panel deletes itself once
    // closed.
    panel->setAttribute(Qt::WA_DeleteOnClose);
    // A folder typed into the name field need not exist yet: the store creates it.
    panel->setFileMode(QFileDialog::AnyFile);
    panel->setOption(QFileDialog::ShowDirsOnly);
    panel->setLabelText(QFileDialog::Accept, QObject::tr("Initialize Here"));
    // The folder ID is copied because the caller's reference may be gone by the time a folder is
    // chosen.
    QObject::connect(panel, &QFileDialog::fileSelected, &store, [&store, logicalFolderID](const QString& folder) {
        store.initNewLocalRepository(folder, logicalFolderID);
    });
    panel->open();
}
