#pragma once

#include "Core/Models/LibraryModels.h"

class QMenu;
class QWidget;
class WorkspaceStore;

// The batch menus over one folder's repositories: the one of a folder section of the library list and the
// one of the header bar while a folder is selected. A section's menu stays usable while a folder batch
// runs (the store counts the batches running); the header bar disables its own button meanwhile.
namespace FolderBatchMenus {

QMenu* sectionMenu(WorkspaceStore& store, const LogicalFolder& folder, QWidget* parent);
// Fills the header's menu afresh as it opens, so it acts on the folder selected then.
void fillHeaderMenu(QMenu& menu, WorkspaceStore& store, const LogicalFolder& folder);

}
