#pragma once

#include <QWidget>

class QLabel;
class WorkspaceStore;

// The git behaviour settings: the force-with-lease preference, commit signing (stored, but git's own
// configuration decides), the way to the identity profiles and SSH keys, and where git and the file
// watcher come from.
class GitEngineSettingsTab final : public QWidget {
    Q_OBJECT
public:
    static constexpr char forceWithLeaseKey[] = "kelvo.forceWithLease";
    static constexpr char signCommitsKey[] = "kelvo.signCommits";

    explicit GitEngineSettingsTab(WorkspaceStore& store, QWidget* parent = nullptr);

protected:
    // The git path is looked up again each time the tab is shown: git may have been installed meanwhile.
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_gitExecutable = nullptr;
};
