#pragma once

#include "Core/Models/WorkingCopyModels.h"

#include <QWidget>

class WorkspaceStore;

// Above a conflicted working-copy file's diff: resolve it to one side, open the merge tool, or open the
// built-in three-way resolver on it. A narrow banner shows the resolver button as its symbol alone, then
// moves the other three into a "…" menu.
class ConflictBannerView final : public QWidget {
    Q_OBJECT
public:
    ConflictBannerView(WorkspaceStore& store, QWidget* parent = nullptr);

    void setFile(const FileChange& file) { m_file = file; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    WorkspaceStore& m_store;
    FileChange m_file;
};
