#pragma once

#include "Core/Models/LibraryModels.h"

#include <QObject>

class WorkspaceStore;

// Starts the one load that a newly chosen sidebar destination needs, so the centre and detail columns
// fill in without a full refresh: the working-copy diff, the selected commit's or stash's details, the
// pull or merge requests, or the history of a branch, tag or submodule. It acts on changes only (compared
// by value), never on the destination present when it is made, and never waits for a load: each load
// reports its own failures. A scoped history still loading for the destination left behind is dropped.
class SidebarSelectionLoader final : public QObject {
    Q_OBJECT
public:
    explicit SidebarSelectionLoader(WorkspaceStore& store, QObject* parent = nullptr);

private:
    void selectionChanged();
    void startLoad(const RepoSidebarDestination& destination);

    WorkspaceStore& m_store;
    RepoSidebarDestination m_lastSelection;
};
