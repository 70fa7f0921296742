/*
 * Shows the store's SSH keys, tests the login to a host and asks the store for new keys.
 * Refreshing and generating only send a request; the list is redrawn by showKeys when the store
 * emits sshKeysChanged. The login test belongs to the tab: testSSH sets the running flag and the
 * text, a pool thread runs ssh, and the result returns through whenFinished. After each change to
 * that flag or text, showTestState must run to bring the buttons and the output panel in line.
 */
#include "UI/Tools/SSHKeysTab.h"

#include "Core/State/BackgroundWork.h"
#include "Core/State/WorkspaceStore.h"
#include "Core/Tools/SSHKeyService.h"
#include "UI/DesignSystem/DesignButton.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/LineLimitedLabel.h"
#include "UI/DesignSystem/PlainLabels.h"
#include "UI/Sheets/RoundedPanel.h"
#include "UI/Sheets/SheetStyle.h"
#include "UI/Support/ClipboardCopy.h"
#include "UI/Tools/FittedRowList.h"
#include "UI/Tools/SSHKeyRowDelegate.h"
#include "UI/Sheets/ToolSheetFrame.h"
#include "UI/Support/WhenFinished.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QThreadPool>
#include <QVBoxLayout>

namespace {

constexpr int rowSpacing = 8;
constexpr int testOutputLineLimit = 8;

// Counts only spaces and tabs as blank. An empty text is blank too, because all_of is true for an
// empty range.
bool isBlank(const QString& text) {
    return std::ranges::all_of(text, [](QChar c) { return c == u' ' || c == u'\t'; });
}

DesignButton* smallButton(const QString& title, const char* objectName, QWidget* parent) {
    auto* button = new DesignButton(title, DesignButton::Kind::bordered, parent);
    button->setObjectName(QString::fromLatin1(objectName));
    // Keeps Enter in one of the form's fields from pressing this button when the tab sits in a
    // dialog.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

SSHKeysTab::SSHKeysTab(WorkspaceStore& store, const QString& sshPath, QWidget* parent)
    : QWidget(parent), m_store(store), m_sshPath(sshPath) {
    setObjectName(QStringLiteral("sshKeysTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(14);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(plainTextLabel(QStringLiteral("Keys in ~/.ssh"), DesignFonts::system(12.5, QFont::DemiBold),
                                     "sshKeysTitle", this));
    header->addStretch(1);
    m_testGitHub = smallButton(QStringLiteral("Test GitHub SSH"), "testGitHubButton", this);
    connect(m_testGitHub, &QPushButton::clicked, this, [this] { testSSH(QString::fromLatin1(githubHost)); });
    m_testGitLab = smallButton(QStringLiteral("Test GitLab SSH"), "testGitLabButton", this);
    connect(m_testGitLab, &QPushButton::clicked, this, [this] { testSSH(QString::fromLatin1(gitlabHost)); });
    auto* refresh = smallButton(QString(), "refreshKeysButton", this);
    refresh->setSymbol(QStringLiteral("arrow.clockwise"));
    refresh->setToolTip(QStringLiteral("Refresh"));
    // Goes straight to the store and touches nothing in the tab; new rows arrive through the
    // sshKeysChanged connection below.
    connect(refresh, &QPushButton::clicked, &m_store, &WorkspaceStore::refreshSSHKeys);
    for (QWidget* button : {static_cast<QWidget*>(m_testGitHub), static_cast<QWidget*>(m_testGitLab),
                            static_cast<QWidget*>(refresh)})
        header->addWidget(button);
    column->addLayout(header);

    m_outputPanel = new RoundedPanel(
        6, [](const QPalette& palette) { return SheetStyle::primary(palette, 0.05); },
        [](const QPalette&) { return QColor(Qt::transparent); }, this);
    auto* outputLayout = new QVBoxLayout(m_outputPanel);
    outputLayout->setContentsMargins(10, 10, 10, 10);
    // What ssh prints comes from the host, of any length: wrapped at the panel's width, asking for none of its
    // own, to a few lines.
    m_output = new LineLimitedLabel(testOutputLineLimit, DesignFonts::monospaced(11), "sshTestOutput", m_outputPanel);
    m_output->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_output->setTextInteractionFlags(Qt::TextSelectableByMouse);
    outputLayout->addWidget(m_output);
    column->addWidget(m_outputPanel);

    m_noKeys = ToolSheetFrame::secondaryText(QStringLiteral("No public SSH keys (*.pub) found in ~/.ssh."), 12,
                                             "noSSHKeysText", this);
    m_noKeys->setContentsMargins(12, 12, 12, 12);
    column->addWidget(m_noKeys);
    m_keyList = fittedRowList("sshKeyList", m_keys, SSHKeyRowDelegate::rowHeight, rowSpacing, this);
    // The delegate reads the same m_keys that the list shows, so a row number means the same key
    // in both.
    auto* delegate = new SSHKeyRowDelegate(m_keys, m_keyList);
    m_keyList->setItemDelegate(delegate);
    // Puts the key's public content on the clipboard. The name serves only the message: a key
    // named id_ed25519_work gives "Copied id_ed25519_work.pub to clipboard".
    connect(delegate, &SSHKeyRowDelegate::copyClicked, this, [this](const SSHKeyInfo& key) {
        copyToClipboard(m_store, key.publicKeyContent, QStringLiteral("Copied %1.pub to clipboard").arg(key.name),
                        QStringLiteral("doc.on.doc"));
    });
    column->addWidget(m_keyList);
    column->addWidget(horizontalDivider(this));
    column->addWidget(makeGenerateForm());
    column->addStretch(1);

    connect(&store, &WorkspaceStore::sshKeysChanged, this, &SSHKeysTab::showKeys);
    // Fills the list with what the store already holds, since the signal reports only later
    // changes. The showTestState call after it hides the output panel, as no test has run yet.
    showKeys();
    showTestState();
}

QWidget* SSHKeysTab::makeGenerateForm() {
    auto* form = new QWidget(this);
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(rowSpacing);
    column->addWidget(plainTextLabel(QStringLiteral("Generate New Ed25519 SSH Key"),
                                     DesignFonts::system(12.5, QFont::DemiBold), "generateKeyTitle", form));
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    // The field starts with a usable name, which is why the button can start enabled: the
    // textChanged connection is made later and does not see this first text.
    m_keyName = new QLineEdit(QStringLiteral("id_ed25519_work"), form);
    m_keyName->setObjectName(QStringLiteral("keyNameField"));
    m_keyName->setPlaceholderText(QStringLiteral("File name (e.g. id_ed25519_work)"));
    m_keyName->setFont(DesignFonts::monospaced(12));
    m_keyComment = new QLineEdit(form);
    m_keyComment->setObjectName(QStringLiteral("keyCommentField"));
    m_keyComment->setPlaceholderText(QStringLiteral("Email / Comment"));
    m_generate = new DesignButton(QStringLiteral("Generate Key"), DesignButton::Kind::prominent, form);
    m_generate->setObjectName(QStringLiteral("generateKeyButton"));
    m_generate->setAutoDefault(false);
    connect(m_generate, &QPushButton::clicked, this, [this] {
        // The name is checked again here, so the request does not depend on the button's enabled
        // state alone. Both texts go to the store as typed, without trimming.
        if (!isBlank(m_keyName->text())) m_store.generateSSHKey(m_keyName->text(), m_keyComment->text());
    });
    connect(m_keyName, &QLineEdit::textChanged, this,
            [this](const QString& name) { m_generate->setEnabled(!isBlank(name)); });
    row->addWidget(m_keyName, 1);
    row->addWidget(m_keyComment, 1);
    row->addWidget(m_generate);
    column->addLayout(row);
    // Said before anyone generates: the key works without a passphrase, so the file alone unlocks it.
    column->addWidget(ToolSheetFrame::secondaryText(
        QStringLiteral("The key is created without a passphrase: keep ~/.ssh private."), 11, "noPassphraseNote", form));
    return form;
}

void SSHKeysTab::showKeys() {
    // The records are replaced first because the two lines below read them back. Exactly one of
    // the list and the "no keys" text is then visible.
    m_keys.setRecords(m_store.sshKeys());
    m_noKeys->setVisible(m_keys.records().isEmpty());
    m_keyList->setVisible(!m_keys.records().isEmpty());
}

// Derives the whole test area from m_isTestingSSH and m_testOutput. Both buttons are off during a
// test, whichever host it tries, and the panel is shown only when there is text for it.
void SSHKeysTab::showTestState() {
    m_testGitHub->setEnabled(!m_isTestingSSH);
    m_testGitLab->setEnabled(!m_isTestingSSH);
    m_output->setFullText(m_testOutput);
    m_outputPanel->setVisible(!m_testOutput.isEmpty());
}

void SSHKeysTab::testSSH(const QString& host) {
    // Allows one test at a time. The method is public, so the disabled buttons alone would not
    // stop a second call, whose result would overwrite the first one's text.
    if (m_isTestingSSH) return;
    m_isTestingSSH = true;
    m_testOutput = QStringLiteral("Testing ssh -T git@%1\u2026").arg(host);
    showTestState();
    // Waiting for ssh on the interface thread would freeze the window. The worker gets its own
    // copies of the host and the path and does not touch the tab; the members are changed only in
    // the handler below.
    whenFinished(this,
                 runInBackground(*QThreadPool::globalInstance(),
                                 [host, sshPath = m_sshPath] { return SSHKeyService::testSSHHost(host, sshPath); }),
                 [this](const SSHKeyService::HostTestResult& result) {
                     m_testOutput =
                         (result.ok ? QStringLiteral("\u2705 ") : QStringLiteral("\u2139\uFE0F ")) + result.message;
                     // Must be cleared before showTestState, or the buttons would stay disabled.
                     // It is cleared for failed tests as well, so another try is possible.
                     m_isTestingSSH = false;
                     showTestState();
                 });
}
