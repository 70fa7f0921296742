/*
 * Shows one of two pages, account or sign-in, depending on whether the store has a GitHub user.
 * The buttons only start work in the store or in a GitHubDeviceFlow; the view changes when their
 * signals come back and one of the show methods reads the current state again. The browser sign-in
 * adds state of its own: m_deviceFlow points to the run under way and m_deviceCodes holds the
 * codes GitHub has issued. The show methods touch widgets from both pages, so both pages must be
 * built before the first call.
 */
#include "UI/GitHub/GitHubAccountView.h"

#include "Core/Models/CountedNoun.h"
#include "Core/Models/KelvoTheme.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/DesignButton.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/PlainLabels.h"
#include "UI/DesignSystem/ProgressSpinner.h"
#include "UI/GitHub/GitHubLinks.h"
#include "UI/Sheets/RoundedPanel.h"
#include "UI/Sheets/SheetStyle.h"
#include "UI/Sheets/SymbolView.h"

#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

// The clock is kept here and passed to each device flow run, which waits through it between polls,
// so a caller can replace real timers with its own.
GitHubAccountView::GitHubAccountView(WorkspaceStore& store, QWidget* parent, GitHubDeviceFlow::Clock clock)
    : QWidget(parent), m_store(store), m_clock(std::move(clock)) {
    setObjectName("githubAccountView");
    m_pages = new QStackedLayout(this);
    m_pages->setContentsMargins(0, 0, 0, 0);
    // The order of these two calls fixes the page numbers: signed in is 0, signed out is 1, and
    // showSession selects by them.
    m_pages->addWidget(buildSignedIn());
    m_pages->addWidget(buildSignedOut());

    connect(&m_store, &WorkspaceStore::githubUserChanged, this, &GitHubAccountView::showSession);
    // The repository list has its own signal because the account line shows its count, which can
    // change while the user stays the same.
    connect(&m_store, &WorkspaceStore::githubUserReposChanged, this, &GitHubAccountView::showSession);
    connect(&m_store, &WorkspaceStore::isSigningInGitHubChanged, this, &GitHubAccountView::showSigningIn);
    // The signals report later changes only, so the state the store already has is shown once by
    // hand.
    showSession();
    showSigningIn();
    showDeviceFlowState();
}

QWidget* GitHubAccountView::buildSignedIn() {
    auto* card = new RoundedPanel(
        10, [](const QPalette& palette) { return palette.color(QPalette::Base); },
        [](const QPalette& palette) { return SheetStyle::separator(palette, 0.5); }, this);
    card->setObjectName("githubAccountCard");
    // The card may not grow taller than its size hint; the stretch below it on the page takes the
    // remaining height.
    card->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);

    auto* badge = new RoundedPanel(
        20, [](const QPalette&) { return SheetStyle::withOpacity(KelvoTheme::cobalt(), 0.16); },
        [](const QPalette&) { return QColor(Qt::transparent); }, card);
    badge->setFixedSize(40, 40);
    auto* badgeLayout = new QVBoxLayout(badge);
    badgeLayout->setContentsMargins(0, 0, 0, 0);
    badgeLayout->addWidget(new SymbolView(QStringLiteral("person.crop.circle.badge.checkmark"), 20,
                                          [](const QPalette&) { return KelvoTheme::cobalt(); }, badge),
                           0, Qt::AlignCenter);
    row->addWidget(badge);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_accountName = plainTextLabel({}, DesignFonts::system(14, QFont::DemiBold), "githubAccountName", card);
    m_accountDetail = SheetStyle::secondaryLabel({}, 11, card);
    // The login shown here comes from GitHub, so it is displayed literally and never interpreted
    // as rich text.
    m_accountDetail->setTextFormat(Qt::PlainText);
    m_accountDetail->setObjectName("githubAccountDetail");
    texts->addWidget(m_accountName);
    texts->addWidget(m_accountDetail);
    row->addLayout(texts, 1);

    auto* signOut = new DesignButton(QStringLiteral("Sign Out"), DesignButton::Kind::bordered, card);
    signOut->setObjectName("githubSignOutButton");
    signOut->setTint(KelvoTheme::coralSignal());
    // The page is not switched here. That happens in showSession, once the store reports the
    // changed user.
    connect(signOut, &QPushButton::clicked, this, [this] { m_store.signOutGitHub(); });
    row->addWidget(signOut);

    auto* page = new QWidget(this);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(card);
    column->addStretch();
    return page;
}

// Offers the three ways in, from top to bottom: the gh tool, a pasted token and the browser login,
// which stays folded away until its disclosure is opened. A successful sign-in by any of them
// shows up through the store's user, not through a result handled on this page.
QWidget* GitHubAccountView::buildSignedOut() {
    auto* page = new QWidget(this);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* intro = SheetStyle::secondaryLabel(
        QStringLiteral("Sign in to GitHub to view Pull Requests, inspect CI check runs, merge PRs, and clone your "
                       "GitHub repositories in one click."),
        12, page);
    intro->setWordWrap(true);
    column->addWidget(intro);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    m_ghSpinner = new ProgressSpinner(12, page);
    m_ghButton = new DesignButton(QStringLiteral("Sign in via GitHub CLI (gh)"), DesignButton::Kind::prominent, page);
    m_ghButton->setObjectName("githubCLISignInButton");
    m_ghButton->setSymbol(QStringLiteral("terminal.fill"));
    connect(m_ghButton, &QPushButton::clicked, this, [this] { m_store.signInGitHubWithGHCLI(); });
    auto* createToken = new DesignButton(QStringLiteral("Create GitHub Token ↗"), DesignButton::Kind::bordered, page);
    createToken->setObjectName("githubCreateTokenButton");
    // The address is asked of the service at the click, so it matches the service the store has at
    // that time.
    connect(createToken, &QPushButton::clicked, this,
            [this] { openGitHubLink(m_store, m_store.githubService().newTokenPage()); });
    buttons->addWidget(m_ghSpinner);
    buttons->addWidget(m_ghButton);
    buttons->addWidget(createToken);
    buttons->addStretch();
    column->addLayout(buttons);

    auto* divider = horizontalDivider(page);
    column->addWidget(divider);

    auto* tokenBlock = new QVBoxLayout;
    tokenBlock->setSpacing(6);
    tokenBlock->addWidget(SheetStyle::secondaryLabel(
        QStringLiteral("Or paste a GitHub Personal Access Token (stored in the system keyring)"), 11, page, QFont::Medium));
    auto* tokenRow = new QHBoxLayout;
    tokenRow->setSpacing(8);
    m_tokenField = new QLineEdit(page);
    m_tokenField->setObjectName("githubTokenField");
    m_tokenField->setEchoMode(QLineEdit::Password);
    m_tokenField->setPlaceholderText(QStringLiteral("ghp_… or github_pat_…"));
    m_connectButton = new DesignButton(QStringLiteral("Connect"), DesignButton::Kind::prominent, page);
    m_connectButton->setObjectName("githubConnectButton");
    // Typing has to re-evaluate the Connect button, which depends on the field as well as on a
    // running sign-in.
    connect(m_tokenField, &QLineEdit::textChanged, this, &GitHubAccountView::showSigningIn);
    connect(m_connectButton, &QPushButton::clicked, this, [this] {
        // The token is handed over before the field is cleared, and it leaves the field whether or
        // not the sign-in succeeds; after a failure it must be pasted again. Clearing emits
        // textChanged, so Connect is disabled through showSigningIn.
        m_store.signInGitHubWithToken(m_tokenField->text());
        m_tokenField->clear();
    });
    tokenRow->addWidget(m_tokenField, 1);
    tokenRow->addWidget(m_connectButton);
    tokenBlock->addLayout(tokenRow);
    column->addLayout(tokenBlock);

    m_deviceFlowDisclosure = new QToolButton(page);
    m_deviceFlowDisclosure->setObjectName("githubDeviceFlowDisclosure");
    m_deviceFlowDisclosure->setText(QStringLiteral("OAuth Device Flow (Browser Login)"));
    m_deviceFlowDisclosure->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_deviceFlowDisclosure->setArrowType(Qt::RightArrow);
    m_deviceFlowDisclosure->setCheckable(true);
    m_deviceFlowDisclosure->setAutoRaise(true);
    m_deviceFlowDisclosure->setFont(DesignFonts::system(11.5));
    column->addWidget(m_deviceFlowDisclosure);
    m_deviceFlowContent = buildDeviceFlow(page);
    m_deviceFlowContent->setVisible(false);
    // Folding only hides the content. A browser login that is under way keeps polling, and its
    // code is still there when the section is opened again.
    connect(m_deviceFlowDisclosure, &QToolButton::toggled, this, [this](bool open) {
        m_deviceFlowDisclosure->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        m_deviceFlowContent->setVisible(open);
    });
    column->addWidget(m_deviceFlowContent);
    column->addStretch();
    return page;
}

QWidget* GitHubAccountView::buildDeviceFlow(QWidget* parent) {
    auto* content = new QWidget(parent);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 6, 0, 0);
    column->setSpacing(8);

    auto* clientRow = new QHBoxLayout;
    clientRow->setSpacing(8);
    m_clientIDField = new QLineEdit(content);
    m_clientIDField->setObjectName("githubClientIDField");
    m_clientIDField->setPlaceholderText(QStringLiteral("GitHub OAuth App Client ID"));
    m_clientIDField->setFont(DesignFonts::system(11.5));
    // The stored client id is filled in with setText, which does not emit textEdited, so loading
    // it does not write the setting back.
    m_clientIDField->setText(QSettings().value(QLatin1String(clientIDKey), QString()).toString());
    connect(m_clientIDField, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Saved on each edit exactly as typed; startDeviceFlow trims its own copy before use.
        QSettings().setValue(QLatin1String(clientIDKey), text);
        showDeviceFlowState();
    });
    m_startBrowserLogin = new DesignButton(QStringLiteral("Start Browser Login"), DesignButton::Kind::bordered, content);
    m_startBrowserLogin->setObjectName("githubStartBrowserLoginButton");
    connect(m_startBrowserLogin, &QPushButton::clicked, this, &GitHubAccountView::startDeviceFlow);
    clientRow->addWidget(m_clientIDField, 1);
    clientRow->addWidget(m_startBrowserLogin);
    column->addLayout(clientRow);

    // Code, copy button and spinner share one container so that showDeviceFlowState can show or
    // hide them together.
    m_codeRow = new QWidget(content);
    auto* codeRow = new QHBoxLayout(m_codeRow);
    codeRow->setContentsMargins(0, 0, 0, 0);
    codeRow->setSpacing(10);
    m_codeLabel = plainTextLabel({}, DesignFonts::monospaced(14, QFont::Bold), "githubDeviceCode", m_codeRow);
    m_codeLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_codeLabel->setForegroundRole(QPalette::Highlight);
    auto* copyAndOpen = new DesignButton(QStringLiteral("Copy & Open GitHub"), DesignButton::Kind::bordered, m_codeRow);
    copyAndOpen->setObjectName("githubCopyAndOpenButton");
    connect(copyAndOpen, &QPushButton::clicked, this, [this] {
        // The codes are optional and reset after authorization, so they are checked before being
        // dereferenced.
        if (!m_deviceCodes) return;
        QGuiApplication::clipboard()->setText(m_deviceCodes->userCode);
        openGitHubLink(m_store, m_deviceCodes->verificationURI);
    });
    m_pollSpinner = new ProgressSpinner(12, m_codeRow);
    codeRow->addWidget(m_codeLabel);
    codeRow->addWidget(copyAndOpen);
    codeRow->addWidget(m_pollSpinner);
    codeRow->addStretch();
    column->addWidget(m_codeRow);
    return content;
}

void GitHubAccountView::showSession() {
    const auto& user = m_store.githubUser();
    m_pages->setCurrentIndex(user ? 0 : 1);
    if (!user) return;
    // A user without a name is shown by login: for the login "octo" the heading is "octo" and the
    // line below starts with "@octo".
    m_accountName->setText(user->name.value_or(user->login));
    m_accountDetail->setText(QStringLiteral("@") + user->login + QStringLiteral(" · ") +
                             countedNoun(m_store.githubUserRepos().size(), QStringLiteral("repository"),
                                         QStringLiteral("repositories")) +
                             QStringLiteral(" accessible"));
}

// Runs both when the store starts or ends a sign-in and when the token text changes, so it works
// out all the controls afresh from those two sources. The symbol is removed while the spinner
// shows, which leaves one indicator instead of two.
void GitHubAccountView::showSigningIn() {
    const bool signingIn = m_store.isSigningInGitHub();
    m_ghButton->setEnabled(!signingIn);
    m_ghButton->setSymbol(signingIn ? QString() : QStringLiteral("terminal.fill"));
    m_ghSpinner->setVisible(signingIn);
    // A field holding only spaces counts as empty, so Connect stays disabled.
    m_connectButton->setEnabled(!signingIn && !m_tokenField->text().trimmed().isEmpty());
}

void GitHubAccountView::startDeviceFlow() {
    const QString clientID = m_clientIDField->text().trimmed();
    // One run at a time: a second one would request another code while the first is still being
    // polled.
    if (clientID.isEmpty() || m_deviceFlow) return;
    // The run is a child of the store, not of this view, so it goes on if the view is closed. The
    // connections below use the view as context and end with it, and the view keeps only a
    // QPointer because the run deletes itself.
    m_deviceFlow = new GitHubDeviceFlow(m_store, clientID, m_clock);
    connect(m_deviceFlow, &GitHubDeviceFlow::codeReceived, this, [this](const GitHubDeviceCodeResponse& codes) {
        m_deviceCodes = codes;
        showDeviceFlowState();
    });
    // Authorization comes before the end of the run. The code disappears now, but m_deviceFlow is
    // still set, so Start Browser Login stays disabled until ended arrives.
    connect(m_deviceFlow, &GitHubDeviceFlow::authorized, this, [this] {
        m_deviceCodes.reset();
        showDeviceFlowState();
    });
    connect(m_deviceFlow, &GitHubDeviceFlow::ended, this, [this] {
        // The run emits ended before its deleteLater takes effect, so the QPointer would still be
        // set here. Without this reset, showDeviceFlowState would take the run to be polling and
        // leave the start button disabled.
        m_deviceFlow = nullptr;
        showDeviceFlowState();
    });
    m_deviceFlow->start();
    // The run reports its code later, so this call disables the start button straight away.
    showDeviceFlowState();
}

// Derives everything from two facts: whether a run exists, which drives the start button and the
// spinner, and whether codes are held, which drives the code row. The spinner sits inside that
// row, so it is not seen before the first code arrives.
void GitHubAccountView::showDeviceFlowState() {
    const bool polling = !m_deviceFlow.isNull();
    m_startBrowserLogin->setEnabled(!polling && !m_clientIDField->text().trimmed().isEmpty());
    m_codeRow->setVisible(m_deviceCodes.has_value());
    if (m_deviceCodes) m_codeLabel->setText(QStringLiteral("Code: ") + m_deviceCodes->userCode);
    m_pollSpinner->setVisible(polling);
}
