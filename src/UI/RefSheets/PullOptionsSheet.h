#pragma once

#include <QDialog>

class QCheckBox;
class RemoteChoiceBox;
class WorkspaceStore;

// Pulls the current branch from a chosen remote, with --rebase and --ff-only as chosen (both off at
// first). Loads the remotes when shown, starts the store's tracked pull and closes at once.
class PullOptionsSheet final : public QDialog {
public:
    explicit PullOptionsSheet(WorkspaceStore& store, QWidget* parent = nullptr);

private:
    void pull();

    WorkspaceStore& m_store;
    RemoteChoiceBox* m_remote;
    QCheckBox* m_rebase;
    QCheckBox* m_ffOnly;
};
