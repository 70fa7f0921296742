#pragma once

#include "Core/Models/GitHubModels.h"
#include "UI/GitHub/GitHubDeviceFlow.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class DesignButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QStackedLayout;
class QToolButton;
class ProgressSpinner;
class WorkspaceStore;

// The one place to sign in to GitHub and see who is signed in. Signed out: the `gh` tool, a pasted personal
// access token, and the browser sign-in (with the client id of the person's own OAuth application, kept in
// the setting "kelvo.github.oauthClientID"). Signed in: the account and "Sign Out".
class GitHubAccountView final : public QWidget {
    Q_OBJECT
public:
    static constexpr char clientIDKey[] = "kelvo.github.oauthClientID";

    explicit GitHubAccountView(WorkspaceStore& store, QWidget* parent = nullptr,
                               GitHubDeviceFlow::Clock clock = GitHubDeviceFlow::timerClock());

private:
    QWidget* buildSignedIn();
    QWidget* buildSignedOut();
    QWidget* buildDeviceFlow(QWidget* parent);
    void showSession();
    void showSigningIn();
    void startDeviceFlow();
    void showDeviceFlowState();

    WorkspaceStore& m_store;
    GitHubDeviceFlow::Clock m_clock;
    QStackedLayout* m_pages = nullptr;
    QLabel* m_accountName = nullptr;
    QLabel* m_accountDetail = nullptr;
    DesignButton* m_ghButton = nullptr;
    ProgressSpinner* m_ghSpinner = nullptr;
    QLineEdit* m_tokenField = nullptr;
    DesignButton* m_connectButton = nullptr;
    QToolButton* m_deviceFlowDisclosure = nullptr;
    QWidget* m_deviceFlowContent = nullptr;
    QLineEdit* m_clientIDField = nullptr;
    DesignButton* m_startBrowserLogin = nullptr;
    QWidget* m_codeRow = nullptr;
    QLabel* m_codeLabel = nullptr;
    ProgressSpinner* m_pollSpinner = nullptr;
    std::optional<GitHubDeviceCodeResponse> m_deviceCodes;
    QPointer<GitHubDeviceFlow> m_deviceFlow;
};
