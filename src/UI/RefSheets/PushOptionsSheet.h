#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;
class RemoteChoiceBox;
class WorkspaceStore;

// Pushes a branch to a chosen remote: the branch a sidebar row asked for, else the checked-out one. -u is
// on at first, --tags and --force-with-lease off (whatever the settings say); the force option turns the
// sheet's push orange. Loads the remotes when shown, starts the store's tracked push and closes at once;
// closing forgets the branch the sidebar asked for.
class PushOptionsSheet final : public QDialog {
public:
    explicit PushOptionsSheet(WorkspaceStore& store, QWidget* parent = nullptr);

    const QString& branch() const { return m_branch; }

protected:
    void changeEvent(QEvent* event) override;
    void done(int result) override;

private:
    void showForceColors();
    void push();

    WorkspaceStore& m_store;
    QString m_branch;
    RemoteChoiceBox* m_remote;
    QCheckBox* m_setUpstream;
    QCheckBox* m_pushTags;
    QCheckBox* m_forceWithLease;
    QPushButton* m_pushButton;
};
