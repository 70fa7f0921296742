#pragma once

#include "Core/Models/ToolModels.h"
#include "UI/RefSheets/RecordListModel.h"

#include <QWidget>

class DesignButton;
class LineLimitedLabel;
class QLabel;
class QLineEdit;
class QListView;
class WorkspaceStore;

// The "SSH Keys" tab of the identities sheet: the public keys of ~/.ssh with a copy button each, a login
// test against GitHub and GitLab, and the form that generates a new Ed25519 key. The test output and the
// form are the tab's own state; the keys come from the store.
class SSHKeysTab final : public QWidget {
    Q_OBJECT

public:
    // The hosts the two test buttons try.
    static constexpr const char* githubHost = "github.com";
    static constexpr const char* gitlabHost = "gitlab.com";

    // `sshPath` is the ssh program the login test runs.
    SSHKeysTab(WorkspaceStore& store, const QString& sshPath, QWidget* parent = nullptr);

    bool isTestingSSH() const { return m_isTestingSSH; }
    void testSSH(const QString& host);

private:
    QWidget* makeGenerateForm();
    void showKeys();
    void showTestState();

    WorkspaceStore& m_store;
    const QString m_sshPath;
    RecordListModel<SSHKeyInfo> m_keys;
    bool m_isTestingSSH = false;
    QString m_testOutput;
    DesignButton* m_testGitHub = nullptr;
    DesignButton* m_testGitLab = nullptr;
    QWidget* m_outputPanel = nullptr;
    LineLimitedLabel* m_output = nullptr;
    QLabel* m_noKeys = nullptr;
    QListView* m_keyList = nullptr;
    QLineEdit* m_keyName = nullptr;
    QLineEdit* m_keyComment = nullptr;
    DesignButton* m_generate = nullptr;
};
