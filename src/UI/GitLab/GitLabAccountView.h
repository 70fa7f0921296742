#pragma once

#include <QWidget>

class DesignButton;
class ProgressSpinner;
class QLabel;
class QLineEdit;
class WorkspaceStore;

// The GitLab sign-in pane, or the signed-in account: the sign-in card (instance address, sign-in through
// the glab tool's login, a personal access token) while no user is signed in, the account card (user,
// instance, projects loaded, Refresh and Sign Out) while one is. Every action is a store operation.
class GitLabAccountView final : public QWidget {
    Q_OBJECT

public:
    explicit GitLabAccountView(WorkspaceStore& store, QWidget* parent = nullptr);

    // The token settings page of the typed instance (the public one for a blank field).
    static QString tokenPageURL(const QString& typedInstanceURL);
    // Up to the first two characters of the user name, upper-cased.
    static QString initials(const QString& username);

private:
    QWidget* makeSignInCard();
    QWidget* makeAccountCard();
    void showStoreState();
    void connectWithToken();
    void signInThroughGLab();
    void openTokenPage();

    WorkspaceStore& m_store;
    QWidget* m_signInCard = nullptr;
    QWidget* m_accountCard = nullptr;
    QLineEdit* m_instanceURLField = nullptr;
    QLineEdit* m_tokenField = nullptr;
    DesignButton* m_connectButton = nullptr;
    DesignButton* m_glabButton = nullptr;
    ProgressSpinner* m_glabSpinner = nullptr;
    QLabel* m_initials = nullptr;
    QLabel* m_displayName = nullptr;
    QLabel* m_username = nullptr;
    QLabel* m_connectedLine = nullptr;
    bool m_isTestingGLabCLI = false;
};
