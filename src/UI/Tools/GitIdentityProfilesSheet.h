#pragma once

#include "Core/Tools/SSHKeyService.h"

#include <QDialog>

class ElidedLabel;
class QStackedWidget;
class SegmentedControl;
class WorkspaceStore;

// "Git Identities & SSH Keys": the active repository's identity in the header, and two tabs, the identity
// profiles with their folder defaults and the SSH keys of ~/.ssh. Each opening reads the identity and the
// keys again and starts on the profiles with an empty form.
class GitIdentityProfilesSheet final : public QDialog {
    Q_OBJECT

public:
    // `sshPath`: the ssh program the SSH Keys tab's login test runs.
    GitIdentityProfilesSheet(WorkspaceStore& store, QWidget* parent = nullptr,
                             const QString& sshPath = SSHKeyService::defaultSSHPath);

private:
    void showIdentityLine();

    WorkspaceStore& m_store;
    ElidedLabel* m_identityLine = nullptr;
    SegmentedControl* m_tabs = nullptr;
    QStackedWidget* m_pages = nullptr;
};
