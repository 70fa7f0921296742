#pragma once

#include <QUuid>
#include <QWidget>

#include <optional>

class WorkspaceStore;

// The folder chooser that adds a local repository to the library: window-modal over `window`; choosing a
// folder hands it to the store (into `targetFolderID`, or ungrouped for none), Cancel does nothing.
void presentOpenLocalRepositoryPanel(QWidget& window, WorkspaceStore& store,
                                     const std::optional<QUuid>& targetFolderID);
