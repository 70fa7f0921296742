#pragma once

#include <QUuid>
#include <QWidget>

#include <optional>

class WorkspaceStore;

// The folder chooser that initialises a new repository: window-modal over `window`, it may create the
// folder; choosing one has the store initialise and add it (into `logicalFolderID`, or no folder for none),
// Cancel does nothing.
void presentInitNewRepositoryPanel(QWidget& window, WorkspaceStore& store,
                                   const std::optional<QUuid>& logicalFolderID);
