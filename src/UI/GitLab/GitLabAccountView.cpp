/*
 * Shows either a sign-in card or an account card, depending on whether the store has a GitLab
 * user. Both cards are built once, and showStoreState() fills and switches them whenever the store
 * signals a change. The two ways to sign in, by token or through the glab CLI, read the same
 * instance field, start an asynchronous store call and return at once. The view keeps no copy of
 * the account; the only state of its own is the flag that marks a running glab sign-in.
 */
#include "UI/GitLab/GitLabAccountView.h"

#include "Core/GitLab/GitLabKeychainStore.h"
#include "Core/GitLab/GitLabService.h"
#include "Core/Platform/StandardColors.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/DesignButton.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/PaintedGround.h"
#include "UI/DesignSystem/PaletteStyleSheet.h"
#include "UI/DesignSystem/PlainLabels.h"
#include "UI/DesignSystem/ProgressSpinner.h"
#include "UI/DesignSystem/TextContrast.h"
#include "UI/Sheets/RoundedPanel.h"
#include "UI/Sheets/SheetStyle.h"
#include "UI/Sheets/SymbolView.h"
#include "UI/Support/WhenFinished.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Takes the palette as a parameter so that it can be handed to SymbolView as a colour function as
// well as be called directly.
QColor orange(const QPalette& palette) { return StandardColors::color(StandardColors::Name::orange, palette); }

// Common look of both cards. The colours are passed as functions of the palette instead of fixed
// values, so they can be worked out for whichever palette is given.
RoundedPanel* card(QWidget* parent) {
    return new RoundedPanel(
        10, [](const QPalette& palette) { return palette.color(QPalette::Base); },
        [](const QPalette& palette) { return SheetStyle::separator(palette); }, parent);
}

QLabel* secondaryLine(const QString& text, qreal points, const char* objectName, QWidget* parent) {
    QLabel* label = plainTextLabel(text, DesignFonts::system(points), objectName, parent);
    SheetStyle::showAsSecondaryText(*label);
    return label;
}

// The avatar: the initials on a faint orange disc; no picture is loaded.
class InitialsAvatar final : public QLabel {
public:
    // Fixed to a square, since paintEvent() draws an ellipse into the whole rectangle and only a
    // square makes it a circle.
    explicit InitialsAvatar(QWidget* parent) : QLabel(parent) {
        setObjectName("avatarInitials");
        setFixedSize(40, 40);
        setAlignment(Qt::AlignCenter);
        setTextFormat(Qt::PlainText);
        setFont(DesignFonts::system(13, QFont::Bold));
    }

protected:
    // Replaces QLabel's own painting entirely, so the text has to be drawn here too; font and text
    // still come from the label, and setText() still triggers a repaint.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Without a pen the disc gets no outline. The pen is set again further down, because
        // drawText() needs one.
        painter.setPen(Qt::NoPen);
        const QColor fill = SheetStyle::withOpacity(orange(palette()), 0.18);
        painter.setBrush(fill);
        painter.drawEllipse(QRectF(rect()));
        // The fill is only 18 % opaque, so the ground beneath it takes part in what the eye sees
        // and is passed along when the text colour is chosen.
        painter.setPen(TextContrast::onFill(orange(palette()), fill, paintedGround(*this)));
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
};

}  // namespace

// Both cards have to be built before anything is connected or shown, because showStoreState()
// touches widgets of the two in every call.
GitLabAccountView::GitLabAccountView(WorkspaceStore& store, QWidget* parent) : QWidget(parent), m_store(store) {
    setObjectName("GitLabAccountView");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // One card shows at a time; a box layout (not a stack) lets the wrapped texts ask for their height.
    m_signInCard = makeSignInCard();
    m_accountCard = makeAccountCard();
    column->addWidget(m_signInCard);
    column->addWidget(m_accountCard);

    // The list holds signals of one common signature, as a braced list needs a single element
    // type. The view is the receiver, so the connections end with it.
    for (const auto signal : {&WorkspaceStore::gitlabUserChanged, &WorkspaceStore::gitlabProjectsChanged,
                              &WorkspaceStore::isSigningInGitLabChanged})
        connect(&m_store, signal, this, &GitLabAccountView::showStoreState);
    showStoreState();
}

// Builds the address of the page where a token can be created. A typed " host/ " is trimmed to
// "host/", loses its slash and gives "host/-/user_settings/personal_access_tokens". It only joins
// text; openTokenPage() decides whether the result may be opened.
QString GitLabAccountView::tokenPageURL(const QString& typedInstanceURL) {
    QString instance = typedInstanceURL.trimmed();
    // The appended path begins with a slash, so one at the end of the typed address would be
    // doubled. A blank field stands for the public instance.
    if (instance.endsWith(u'/'))
        instance.chop(1);
    else if (instance.isEmpty())
        instance = GitLabService::publicInstanceURL.toString();
    return instance + QStringLiteral("/-/user_settings/personal_access_tokens");
}

// left(2) copes with short names: "octo" gives "OC", "x" gives "X" and an empty name gives an
// empty text.
QString GitLabAccountView::initials(const QString& username) { return username.left(2).toUpper(); }

// Lays out the card and sets the members for the instance field, the token field, both sign-in
// buttons and the spinner. Everything is parented to the panel or to a box inside it, so it is
// destroyed along with the card.
QWidget* GitLabAccountView::makeSignInCard() {
    RoundedPanel* panel = card(this);
    panel->setObjectName("gitlabSignInCard");
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(14);

    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    header->addWidget(new SymbolView("flame.fill", 18, orange, panel), 0, Qt::AlignTop);
    auto* headerText = new QVBoxLayout;
    headerText->setSpacing(2);
    headerText->addWidget(plainTextLabel("Sign in to GitLab", DesignFonts::system(14, QFont::DemiBold), "signInTitle", panel));
    QLabel* caption = secondaryLine(
        QStringLiteral("Browse and clone projects, review Merge Requests, check CI pipelines, and create "
                       "repositories on %1 or self-hosted GitLab.")
            .arg(GitLabService::publicHost),
        11.5, "signInCaption", panel);
    caption->setWordWrap(true);
    headerText->addWidget(caption);
    header->addLayout(headerText, 1);
    column->addLayout(header);

    auto* instance = new QVBoxLayout;
    instance->setSpacing(5);
    instance->addWidget(secondaryLine("GitLab Instance URL", 11.5, "instanceURLLabel", panel));
    // Filled from the stored address once, at construction. showStoreState() does not write to
    // this field, so an address being typed is not overwritten by a store signal.
    m_instanceURLField = new QLineEdit(GitLabKeychainStore::baseURLString(), panel);
    m_instanceURLField->setObjectName("instanceURLField");
    m_instanceURLField->setFont(DesignFonts::monospaced(12));
    m_instanceURLField->setPlaceholderText(GitLabService::publicInstanceURL.toString());
    instance->addWidget(m_instanceURLField);
    column->addLayout(instance);

    // The tinted box sets the glab route apart from the token route below; its border function
    // returns transparent, so no line is drawn.
    auto* glabBox = new RoundedPanel(
        8, [](const QPalette& palette) { return SheetStyle::withOpacity(orange(palette), 0.08); },
        [](const QPalette&) { return QColor(Qt::transparent); }, panel);
    auto* glabRow = new QHBoxLayout(glabBox);
    glabRow->setContentsMargins(12, 12, 12, 12);
    auto* glabText = new QVBoxLayout;
    glabText->setSpacing(2);
    glabText->addWidget(plainTextLabel("Import from GitLab CLI (glab)", DesignFonts::system(12.5, QFont::Medium),
                                       "glabTitle", glabBox));
    QLabel* glabCaption =
        secondaryLine("Uses your existing authenticated glab token if installed.", 11, "glabCaption", glabBox);
    glabCaption->setWordWrap(true);
    glabText->addWidget(glabCaption);
    glabRow->addLayout(glabText, 1);
    // Spinner and button share this end of the row; showStoreState() makes exactly one of them
    // visible.
    m_glabSpinner = new ProgressSpinner(16, glabBox);
    m_glabSpinner->setObjectName("glabSpinner");
    m_glabButton = new DesignButton("Sign in via glab CLI", DesignButton::Kind::prominent, glabBox);
    m_glabButton->setObjectName("glabButton");
    m_glabButton->setSymbol("terminal");
    m_glabButton->setTint(orange(palette()));
    glabRow->addWidget(m_glabSpinner);
    glabRow->addWidget(m_glabButton);
    connect(m_glabButton, &QPushButton::clicked, this, &GitLabAccountView::signInThroughGLab);
    column->addWidget(glabBox);

    auto* token = new QVBoxLayout;
    token->setSpacing(8);
    auto* tokenHeader = new QHBoxLayout;
    QLabel* tokenLabel = plainTextLabel("Personal Access Token (api scope)", DesignFonts::system(12, QFont::Medium),
                                        "tokenLabel", panel);
    tokenLabel->setWordWrap(true);
    tokenHeader->addWidget(tokenLabel, 1);
    auto* tokenPage = new QPushButton("Create Token on GitLab\u2026", panel);
    tokenPage->setObjectName("createTokenButton");
    tokenPage->setFlat(true);
    tokenPage->setCursor(Qt::PointingHandCursor);
    tokenPage->setFont(DesignFonts::system(11.5));
    setPaletteFollowingStyleSheet(*tokenPage, "QPushButton { color: palette(link); border: none; padding: 0; }");
    connect(tokenPage, &QPushButton::clicked, this, &GitLabAccountView::openTokenPage);
    tokenHeader->addWidget(tokenPage);
    token->addLayout(tokenHeader);
    auto* tokenRow = new QHBoxLayout;
    tokenRow->setSpacing(8);
    m_tokenField = new QLineEdit(panel);
    m_tokenField->setObjectName("tokenField");
    // The token is shown masked while it is typed or pasted.
    m_tokenField->setEchoMode(QLineEdit::Password);
    m_tokenField->setFont(DesignFonts::monospaced(12));
    // A placeholder is not part of text(), so the field still counts as empty and Connect stays
    // disabled until something is entered.
    m_tokenField->setPlaceholderText(QStringLiteral("glpat-") + QString(20, u'x'));
    m_connectButton = new DesignButton("Connect", DesignButton::Kind::bordered, panel);
    m_connectButton->setObjectName("connectButton");
    connect(m_connectButton, &QPushButton::clicked, this, &GitLabAccountView::connectWithToken);
    // Each keystroke runs the full update, because whether Connect is enabled depends on this text
    // as well as on the store.
    connect(m_tokenField, &QLineEdit::textChanged, this, &GitLabAccountView::showStoreState);
    tokenRow->addWidget(m_tokenField, 1);
    tokenRow->addWidget(m_connectButton);
    token->addLayout(tokenRow);
    column->addLayout(token);
    return panel;
}

// Creates the labels empty; showStoreState() supplies their text once there is a user. Until then
// the card stays hidden.
QWidget* GitLabAccountView::makeAccountCard() {
    RoundedPanel* panel = card(this);
    panel->setObjectName("gitlabAccountCard");
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(14, 14, 14, 14);
    row->setSpacing(12);
    m_initials = new InitialsAvatar(panel);
    row->addWidget(m_initials);
    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    auto* names = new QHBoxLayout;
    names->setSpacing(6);
    m_displayName = plainTextLabel({}, DesignFonts::system(14, QFont::DemiBold), "accountDisplayName", panel);
    m_username = plainTextLabel({}, DesignFonts::monospaced(12), "accountUsername", panel);
    SheetStyle::showAsSecondaryText(*m_username);
    names->addWidget(m_displayName);
    names->addWidget(m_username);
    names->addStretch(1);
    text->addLayout(names);
    m_connectedLine = secondaryLine({}, 11.5, "accountConnectedLine", panel);
    text->addWidget(m_connectedLine);
    row->addLayout(text, 1);
    auto* refresh = new DesignButton("Refresh", DesignButton::Kind::bordered, panel);
    refresh->setObjectName("refreshButton");
    // Nothing is updated here: the new project count reaches the card through
    // gitlabProjectsChanged.
    connect(refresh, &QPushButton::clicked, this, [this] { m_store.refreshGitLabProjects(); });
    auto* signOut = new DesignButton("Sign Out", DesignButton::Kind::bordered, panel);
    signOut->setObjectName("signOutButton");
    signOut->setTint(StandardColors::color(StandardColors::Name::red, palette()));
    // The view does not switch cards itself. It follows gitlabUserChanged and shows the sign-in
    // card when the store no longer has a user.
    connect(signOut, &QPushButton::clicked, this, [this] { m_store.signOutGitLab(); });
    row->addWidget(refresh);
    row->addWidget(signOut);
    return panel;
}

// Derives everything that changes in both cards from the store, the token field and the glab flag.
// It starts nothing and can be called as often as needed.
void GitLabAccountView::showStoreState() {
    const auto& user = m_store.gitlabUser();
    m_signInCard->setVisible(!user);
    m_accountCard->setVisible(user.has_value());
    // The account texts are written only with a user present; after a sign-out the old ones remain
    // in the hidden card until the next sign-in replaces them.
    if (user) {
        m_initials->setText(initials(user->username));
        // The display name is optional, and the username stands in when there is none.
        m_displayName->setText(user->name.value_or(user->username));
        m_username->setText(u'@' + user->username);
        // One multi-argument arg(): a "%1" or "%2" inside the address stays as it is.
        m_connectedLine->setText(QStringLiteral("Connected to %1 \u00B7 %2 projects loaded")
                                     .arg(GitLabKeychainStore::baseURLString(),
                                          QString::number(m_store.gitlabProjects().size())));
    }
    // Covers a sign-in by either route as the store reports it, so while one is running neither
    // button can start another.
    const bool signingIn = m_store.isSigningInGitLab();
    m_connectButton->setEnabled(!m_tokenField->text().trimmed().isEmpty() && !signingIn);
    m_glabButton->setEnabled(!signingIn && !m_isTestingGLabCLI);
    // Depends on the view's own flag rather than on the store's, so the spinner appears for a glab
    // sign-in but not for one with a token.
    m_glabButton->setVisible(!m_isTestingGLabCLI);
    m_glabSpinner->setVisible(m_isTestingGLabCLI);
}

void GitLabAccountView::connectWithToken() {
    // The view may be gone by the time the sign-in ends.
    whenFinished(this, m_store.signInGitLab(m_tokenField->text(), m_instanceURLField->text()), [this] {
        // The token is removed from the field only when a user is signed in; otherwise it stays
        // there to be corrected. Clearing emits textChanged, which runs showStoreState() and
        // disables Connect.
        if (m_store.gitlabUser()) m_tokenField->clear();
    });
}

void GitLabAccountView::signInThroughGLab() {
    // Set and shown before the store call, so the spinner is up and the button gone from the
    // moment of the click.
    m_isTestingGLabCLI = true;
    showStoreState();
    whenFinished(this, m_store.signInGitLabUsingGLabCLI(m_instanceURLField->text()), [this] {
        // Runs whatever the outcome, as the callback does not look at a result. The button
        // returns, and a successful sign-in shows itself through the store's user.
        m_isTestingGLabCLI = false;
        showStoreState();
    });
}

void GitLabAccountView::openTokenPage() {
    // StrictMode makes a malformed address invalid instead of having QUrl repair it, so the check
    // below sees what was really typed. QUrl lower-cases the scheme, so an address typed with
    // "HTTPS" passes too.
    const QUrl page(tokenPageURL(m_instanceURLField->text()), QUrl::StrictMode);
    // The token travels to this page's site, so only an encrypted one is opened.
    if (!page.isValid() || page.scheme() != u"https") return;
    // openUrl() returns false when the address could not be handed to a browser; the toast then
    // shows it, so that it can be opened by hand.
    if (!QDesktopServices::openUrl(page))
        m_store.showToast(QStringLiteral("Could not open the browser for ") + page.toString(),
                          QStringLiteral("exclamationmark.triangle.fill"), /*isError*/ true);
}
