#pragma once

#include "Core/Models/WorkingCopyModels.h"

class QMenu;
class QWidget;
class WorkspaceStore;

// The context menu of one working-copy file: resolving a conflict, staging, stashing the file alone, blame
// and history, ignore rules, editors and the external diff tool, copying the path, and discarding (after
// a confirmation). Every entry calls one store operation. Labels built from paths keep their "&".
namespace WorkingCopyFileMenu {

// A new menu for `file`, owned by `parent`; the caller shows it (and deletes it afterwards).
QMenu* create(WorkspaceStore& store, const FileChange& file, QWidget* parent);

// The submenu entries that add an ignore rule for `file` to `target`.
void addIgnoreEntries(QMenu& menu, WorkspaceStore& store, const FileChange& file, IgnoreFileTarget target);

}
