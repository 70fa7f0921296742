/*
 * Lays out the saved profiles, a form for a new one and the default identity of each folder.
 * Changes go one way round: a click or the form calls a store operation, the store signals, and
 * one method refills both row models and decides which sections show. The tab doesn't edit its own
 * lists directly. The row delegates ask back through lambdas for the current identity, the active
 * repository and a folder's profile title, so what they paint comes from the store at that moment.
 */
#include "UI/Tools/IdentityProfilesTab.h"

#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/DesignButton.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/PlainLabels.h"
#include "UI/Sheets/RoundedPanel.h"
#include "UI/Sheets/SheetStyle.h"
#include "UI/Support/MenuText.h"
#include "UI/Tools/FittedRowList.h"
#include "UI/Tools/FolderIdentityRowDelegate.h"
#include "UI/Tools/IdentityProfileRowDelegate.h"
#include "UI/Sheets/ToolSheetFrame.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QVBoxLayout>

namespace {

constexpr int rowSpacing = 8;

// Spaces and tabs only: a field that holds nothing else is empty.
bool isBlank(const QString& text) {
    // An empty text counts as blank too, since all_of is true for an empty range.
    return std::ranges::all_of(text, [](QChar c) { return c == u' ' || c == u'\t'; });
}

QLabel* sectionTitle(const QString& text, const char* objectName, QWidget* parent) {
    return plainTextLabel(text, DesignFonts::system(12.5, QFont::DemiBold), objectName, parent);
}

QLineEdit* field(const QString& placeholder, const char* objectName, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(objectName));
    edit->setPlaceholderText(placeholder);
    return edit;
}

// Used for the folder rows and for the menu entries, so a choice reads the same in both places.
QString profileChoiceTitle(const GitIdentityProfile& profile) {
    return profile.label + QStringLiteral(" (") + profile.userEmail + u')';
}

}  // namespace

IdentityProfilesTab::IdentityProfilesTab(WorkspaceStore& store, QWidget* parent) : QWidget(parent), m_store(store) {
    setObjectName(QStringLiteral("identityProfilesTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);

    auto* saved = new QVBoxLayout;
    saved->setSpacing(rowSpacing);
    saved->addWidget(sectionTitle(QStringLiteral("Saved Identity Profiles"), "savedProfilesTitle", this));
    auto* emptyPanel = new RoundedPanel(
        8, [](const QPalette& palette) { return SheetStyle::primary(palette, 0.03); },
        [](const QPalette&) { return QColor(Qt::transparent); }, this);
    auto* emptyLayout = new QVBoxLayout(emptyPanel);
    emptyLayout->setContentsMargins(12, 12, 12, 12);
    m_emptyText = ToolSheetFrame::secondaryText(
        QStringLiteral("Create profiles (e.g. Personal, Work, Client) below and bind them to Folders so KelvoGit warns "
                       "you before committing with the wrong email."),
        12, "noProfilesText", emptyPanel);
    m_emptyText->setWordWrap(true);
    emptyLayout->addWidget(m_emptyText);
    saved->addWidget(emptyPanel);
    m_profileList = fittedRowList("profileList", m_profiles, IdentityProfileRowDelegate::rowHeight, rowSpacing, this);
    // A view doesn't take ownership of its delegate, so the list is also made its parent and
    // deletes it. The lambdas look at the store when a row is painted or clicked, not once when
    // the tab is built.
    auto* profileDelegate = new IdentityProfileRowDelegate(
        m_profiles, [this](const GitIdentityProfile& profile) { return isCurrent(profile); },
        [this] { return m_store.activeRepository().has_value(); }, m_profileList);
    m_profileList->setItemDelegate(profileDelegate);
    // Both clicks go straight to the store. The list changes only when the store's signals come
    // back to showProfiles.
    connect(profileDelegate, &IdentityProfileRowDelegate::applyClicked, &m_store,
            &WorkspaceStore::applyIdentityProfileToActiveRepo);
    connect(profileDelegate, &IdentityProfileRowDelegate::deleteClicked, &m_store,
            &WorkspaceStore::deleteIdentityProfile);
    saved->addWidget(m_profileList);
    column->addLayout(saved);
    column->addWidget(makeAddForm());

    m_folderSection = new QWidget(this);
    auto* folders = new QVBoxLayout(m_folderSection);
    folders->setContentsMargins(0, 0, 0, 0);
    folders->setSpacing(rowSpacing);
    folders->addWidget(horizontalDivider(m_folderSection));
    folders->addWidget(sectionTitle(QStringLiteral("Folder Default Identities"), "folderDefaultsTitle", m_folderSection));
    folders->addWidget(ToolSheetFrame::secondaryText(
        QStringLiteral("Repositories inside a Folder automatically check against its default identity."), 11.5,
        "folderDefaultsHint", m_folderSection));
    m_folderList = fittedRowList("folderDefaultList", m_folders, FolderIdentityRowDelegate::rowHeight, 4, m_folderSection);
    auto* folderDelegate = new FolderIdentityRowDelegate(
        m_folders,
        [this](const LogicalFolder& folder) {
            // A folder's default is stored as a profile's id, so the title has to be searched for.
            // A default whose profile is no longer saved matches nothing and reads as "None (Use
            // Global)".
            for (const GitIdentityProfile& profile : m_store.identityProfiles())
                if (profile.id == folder.defaultIdentityID) return profileChoiceTitle(profile);
            return QStringLiteral("None (Use Global)");
        },
        m_folderList);
    m_folderList->setItemDelegate(folderDelegate);
    connect(folderDelegate, &FolderIdentityRowDelegate::pickerClicked, this, &IdentityProfilesTab::chooseFolderDefault);
    folders->addWidget(m_folderList);
    column->addWidget(m_folderSection);
    // Takes up the spare height, so the sections stay together at the top when the tab is taller
    // than they are.
    column->addStretch(1);

    // The last two signals change neither profiles nor folders, but they decide which profile is
    // current and whether there is a repository to apply to, and the rows show both.
    for (const auto signal : {&WorkspaceStore::identityProfilesChanged, &WorkspaceStore::logicalFoldersChanged,
                              &WorkspaceStore::activeRepoIdentityChanged, &WorkspaceStore::activeRepositoryIDChanged})
        connect(&store, signal, this, &IdentityProfilesTab::showProfiles);
    showProfiles();
}

// Creates the fields and the button that updateSaveEnabled and saveProfile read, so it has to run
// before either of them. The form is a child of the tab, and the caller only places it in the
// layout.
QWidget* IdentityProfilesTab::makeAddForm() {
    auto* form = new QWidget(this);
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(rowSpacing);
    column->addWidget(sectionTitle(QStringLiteral("Add New Profile"), "addProfileTitle", form));
    auto* names = new QHBoxLayout;
    names->setSpacing(8);
    m_label = field(QStringLiteral("Profile Label (e.g. Work)"), "profileLabelField", form);
    m_userName = field(QStringLiteral("Git user.name"), "profileNameField", form);
    m_userEmail = field(QStringLiteral("Git user.email"), "profileEmailField", form);
    for (QLineEdit* edit : {m_label, m_userName, m_userEmail}) names->addWidget(edit);
    column->addLayout(names);

    auto* signing = new QHBoxLayout;
    signing->setSpacing(8);
    m_signingKey = field(QStringLiteral("Optional Signing Key (path to .pub or GPG key ID)"), "profileSigningKeyField", form);
    m_signingKey->setFont(DesignFonts::monospaced(11.5));
    signing->addWidget(m_signingKey, 1);
    signing->addWidget(plainTextLabel(QStringLiteral("Format"), DesignFonts::system(12), "formatLabel", form));
    m_format = new QComboBox(form);
    m_format->setObjectName(QStringLiteral("profileFormatPicker"));
    // Each entry pairs the shown title with the value that is saved: "SSH" is stored as "ssh", and
    // "None" as an empty string. The first entry added becomes the current one, so the form starts
    // on SSH.
    m_format->addItem(QStringLiteral("SSH"), QStringLiteral("ssh"));
    m_format->addItem(QStringLiteral("OpenPGP"), QStringLiteral("openpgp"));
    m_format->addItem(QStringLiteral("None"), QString());
    m_format->setFixedWidth(120);
    signing->addWidget(m_format);
    m_save = new DesignButton(QStringLiteral("Save Profile"), DesignButton::Kind::prominent, form);
    m_save->setObjectName(QStringLiteral("saveProfileButton"));
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter in one of the
    // fields could then press this one and save a half-filled form.
    m_save->setAutoDefault(false);
    connect(m_save, &QPushButton::clicked, this, &IdentityProfilesTab::saveProfile);
    signing->addWidget(m_save);
    column->addLayout(signing);

    // Only the label and the e-mail are required, so only they are watched. The user name and the
    // signing key may stay empty.
    for (QLineEdit* edit : {m_label, m_userEmail})
        connect(edit, &QLineEdit::textChanged, this, &IdentityProfilesTab::updateSaveEnabled);
    // No text has changed yet, so the button's first state has to be set by hand: the fields are
    // empty and it starts disabled.
    updateSaveEnabled();
    return form;
}

// The test for an empty address comes first; without it a profile with no e-mail would match a
// repository that has none set. Several profiles with the same address are all current at once,
// whatever their names or signing keys.
bool IdentityProfilesTab::isCurrent(const GitIdentityProfile& profile) const {
    // The e-mail decides, in any letter case: the address is what hosting services match commits by.
    return !profile.userEmail.isEmpty() &&
           profile.userEmail.toLower() == m_store.activeRepoIdentity().userEmail.toLower();
}

// Brings the whole tab in line with the store and can be run at any time. It doesn't touch the add
// form, so text being typed there survives a store change.
void IdentityProfilesTab::showProfiles() {
    const QList<GitIdentityProfile>& profiles = m_store.identityProfiles();
    m_profiles.setRecords(profiles);
    // The text's parent is the rounded panel around it. Hiding the text alone would leave an empty
    // panel above the list.
    m_emptyText->parentWidget()->setVisible(profiles.isEmpty());
    m_profileList->setVisible(!profiles.isEmpty());
    m_folders.setRecords(m_store.logicalFolders());
    // A folder default needs both a folder and a profile to choose, so two profiles without a
    // folder, or folders without a profile, hide the whole section.
    m_folderSection->setVisible(!profiles.isEmpty() && !m_store.logicalFolders().isEmpty());
}

void IdentityProfilesTab::updateSaveEnabled() {
    m_save->setEnabled(!isBlank(m_label->text()) && !isBlank(m_userEmail->text()));
}

void IdentityProfilesTab::saveProfile() {
    // Repeats the button's condition for a call that doesn't come from a click, so a profile
    // without a label or e-mail isn't added that way either.
    if (!m_save->isEnabled()) return;
    // Surrounding whitespace is dropped, so " Work " is saved as "Work". The format comes from the
    // entry's data, not from its title.
    m_store.addIdentityProfile(GitIdentityProfile{.label = m_label->text().trimmed(),
                                                  .userName = m_userName->text().trimmed(),
                                                  .userEmail = m_userEmail->text().trimmed(),
                                                  .signingKey = m_signingKey->text().trimmed(),
                                                  .gpgFormat = m_format->currentData().toString()});
    // Clearing the label and the e-mail fires their textChanged, which disables the button again,
    // so a second click can't add the same profile twice. The chosen format stays for the next
    // profile.
    for (QLineEdit* edit : {m_label, m_userName, m_userEmail, m_signingKey}) edit->clear();
}

void IdentityProfilesTab::chooseFolderDefault(const LogicalFolder& folder, const QPoint& globalBelowButton) {
    auto* menu = new QMenu(this);
    // The menu is opened without waiting for it, so it can't be deleted at the end of this method;
    // it deletes itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto addChoice = [&](const QString& title, const std::optional<QUuid>& profileID) {
        // The action runs after this method has returned, so it holds copies of the two ids. The
        // folder is only a reference, and its row may have been replaced by then.
        QAction* action = menu->addAction(menuText(title), this, [this, folderID = folder.id, profileID] {
            m_store.setFolderDefaultIdentity(folderID, profileID);
        });
        action->setCheckable(true);
        // The entry that equals the folder's present default gets the check mark; a folder without
        // a default matches the "None" entry, which carries no id.
        action->setChecked(folder.defaultIdentityID == profileID);
    };
    addChoice(QStringLiteral("None (Use Global)"), std::nullopt);
    for (const GitIdentityProfile& profile : m_store.identityProfiles())
        addChoice(profileChoiceTitle(profile), profile.id);
    // Returns at once. A choice reaches the store later through its action, and closing the menu
    // without one changes nothing.
    menu->popup(globalBelowButton);
}
