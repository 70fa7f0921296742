/*
 * Collects what is needed to create a GitHub repository, either cloning it afterwards or
 * publishing the active local one, and hands it to the store. A stacked layout shows the account
 * page until the store has a GitHub user, then the form. Signals from the store and the mode
 * picker run small show methods, each of which rebuilds its part of the dialog from current state.
 * These methods touch widgets made in buildForm(), so the form must exist before they run or are
 * connected. create() reads the fields, calls the store once and closes the dialog.
 */
#include "UI/GitHub/CreateGitHubRepositorySheet.h"

#include "Core/GitHub/GitHubService.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/PlainLabels.h"
#include "UI/GitHub/GitHubAccountView.h"
#include "UI/Sheets/ElidedLabel.h"
#include "UI/Sheets/SegmentedControl.h"
#include "UI/Sheets/SheetStyle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

// The destination is set in the initialiser list because buildForm() already puts it in a label.
// The store is kept by reference and must outlive the dialog.
CreateGitHubRepositorySheet::CreateGitHubRepositorySheet(WorkspaceStore& store, QWidget* parent)
    : QDialog(parent), m_store(store), m_destinationParent(defaultDestinationParent()) {
    setObjectName("createGitHubRepositorySheet");
    setWindowTitle(QStringLiteral("Create Repository on GitHub"));
    QVBoxLayout* column = SheetStyle::installColumn(*this, 500);

    QHBoxLayout* header = SheetStyle::headerRow(QStringLiteral("plus.circle.fill"),
                                                QStringLiteral("Create Repository on GitHub"), this);
    header->addStretch();
    const auto active = m_store.activeRepository();
    m_modePicker = new SegmentedControl(
        {QStringLiteral("New & Clone"),
         QStringLiteral("Publish “") + (active ? active->name : QString()) + QStringLiteral("”")},
        this);
    m_modePicker->setObjectName("repositoryModePicker");
    m_modePicker->setAccessibleName(QStringLiteral("Mode"));
    m_modePicker->setTitledWidth(240);
    // With nothing to publish the picker is hidden, so the user has no way to reach the publish
    // segment, and its empty name between the quotes is not seen.
    m_modePicker->setVisible(canPublishActive());
    // Choosing to publish fills in the active repository's name, replacing what was typed.
    // Switching back to cloning leaves the name as it is. The repository is looked up afresh, as
    // it may have changed since the dialog opened.
    connect(m_modePicker, &SegmentedControl::currentIndexChanged, this, [this](int index) {
        if (index == 1) {
            if (const auto repository = m_store.activeRepository()) m_nameField->setText(repository->name);
        }
        showMode();
    });
    header->addWidget(m_modePicker);
    column->addLayout(header);

    auto* pagesHost = new QWidget(this);
    m_pages = new QStackedLayout(pagesHost);
    m_pages->setContentsMargins(0, 0, 0, 0);
    // The order of the pages matters: showSession() selects them by index, 0 for the account and 1
    // for the form.
    m_pages->addWidget(new GitHubAccountView(m_store, pagesHost));
    m_form = buildForm();
    m_pages->addWidget(m_form);
    column->addWidget(pagesHost);

    connect(&m_store, &WorkspaceStore::githubUserChanged, this, &CreateGitHubRepositorySheet::showSession);
    connect(&m_store, &WorkspaceStore::githubOrganizationsChanged, this, &CreateGitHubRepositorySheet::showOwners);
    connect(&m_store, &WorkspaceStore::logicalFoldersChanged, this, &CreateGitHubRepositorySheet::showFolders);
    connect(&m_store, &WorkspaceStore::isRunningGitOperationChanged, this, &CreateGitHubRepositorySheet::showCreateEnabled);
    // The signals report later changes only, so each part is filled once by hand here.
    // showSession() comes last and sizes the dialog after the form has its contents.
    showOwners();
    showFolders();
    showMode();
    showCreateEnabled();
    showSession();
}

// Only builds the path of a "Development" folder in the user's home; it neither checks for the
// folder nor creates it.
QString CreateGitHubRepositorySheet::defaultDestinationParent() { return QDir::home().filePath(QStringLiteral("Development")); }

// Builds the form page and stores the widgets that other methods read or update in members. The
// clone block and the publish text are both created here, and showMode() decides which of them is
// visible.
QWidget* CreateGitHubRepositorySheet::buildForm() {
    auto* form = new QWidget(this);
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    auto* ownerRow = new QHBoxLayout;
    ownerRow->setSpacing(10);
    ownerRow->addWidget(new QLabel(QStringLiteral("Owner"), form));
    m_ownerPicker = new QComboBox(form);
    m_ownerPicker->setObjectName("ownerPicker");
    m_ownerPicker->setFixedWidth(130);
    ownerRow->addWidget(m_ownerPicker);
    m_nameField = new QLineEdit(form);
    m_nameField->setObjectName("repositoryNameField");
    m_nameField->setPlaceholderText(QStringLiteral("Repository name"));
    connect(m_nameField, &QLineEdit::textChanged, this, &CreateGitHubRepositorySheet::showCreateEnabled);
    ownerRow->addWidget(m_nameField, 1);
    column->addLayout(ownerRow);

    m_descriptionField = new QLineEdit(form);
    m_descriptionField->setObjectName("repositoryDescriptionField");
    m_descriptionField->setPlaceholderText(QStringLiteral("Description (optional)"));
    column->addWidget(m_descriptionField);

    auto* options = new QHBoxLayout;
    options->setSpacing(16);
    m_private = new QCheckBox(QStringLiteral("Private repository"), form);
    m_private->setObjectName("privateCheckBox");
    m_private->setChecked(true);
    m_useSSH = new QCheckBox(QStringLiteral("Use SSH remote URL"), form);
    m_useSSH->setObjectName("useSSHCheckBox");
    m_useSSH->setChecked(true);
    options->addWidget(m_private);
    options->addWidget(m_useSSH);
    options->addStretch();
    column->addLayout(options);

    m_cloneBlock = new QWidget(form);
    auto* cloneColumn = new QVBoxLayout(m_cloneBlock);
    cloneColumn->setContentsMargins(0, 0, 0, 0);
    cloneColumn->setSpacing(10);
    auto* divider = horizontalDivider(m_cloneBlock);
    cloneColumn->addWidget(divider);
    auto* destinationRow = new QHBoxLayout;
    // Eliding in the middle keeps both the start of the label and the last folder of a long path
    // readable.
    m_destinationLabel = new ElidedLabel(Qt::ElideMiddle, m_cloneBlock);
    m_destinationLabel->setObjectName("cloneDestinationLabel");
    m_destinationLabel->setFont(DesignFonts::monospaced(11.5));
    SheetStyle::showAsSecondaryText(*m_destinationLabel);
    m_destinationLabel->setFullText(QStringLiteral("Clone into: ") + m_destinationParent);
    destinationRow->addWidget(m_destinationLabel, 1);
    auto* choose = new QPushButton(QStringLiteral("Choose Folder…"), m_cloneBlock);
    choose->setObjectName("chooseFolderButton");
    // Push buttons in a dialog are auto-default, so without this the Enter key could open the
    // folder chooser instead of confirming.
    choose->setAutoDefault(false);
    connect(choose, &QPushButton::clicked, this, &CreateGitHubRepositorySheet::chooseFolder);
    destinationRow->addWidget(choose);
    cloneColumn->addLayout(destinationRow);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(new QLabel(QStringLiteral("Folder"), m_cloneBlock));
    m_folderPicker = new QComboBox(m_cloneBlock);
    m_folderPicker->setObjectName("logicalFolderPicker");
    folderRow->addWidget(m_folderPicker, 1);
    cloneColumn->addLayout(folderRow);
    column->addWidget(m_cloneBlock);

    m_publishText = SheetStyle::secondaryLabel({}, 11, form);
    m_publishText->setObjectName("publishDescription");
    // The text contains a branch name and a path; as plain text, characters such as "<" in them
    // are shown and not read as markup.
    m_publishText->setTextFormat(Qt::PlainText);
    m_publishText->setWordWrap(true);
    column->addWidget(m_publishText);

    // A single "&" would mark a keyboard shortcut, so it is doubled to show one: "Create & Clone".
    m_createButton = SheetStyle::addButtonRow(*column, *this, QStringLiteral("Create && Clone")).confirm;
    m_createButton->setObjectName("createRepositoryButton");
    connect(m_createButton, &QPushButton::clicked, this, &CreateGitHubRepositorySheet::create);
    return form;
}

// Publishing is offered when a repository is active and its remote URL does not parse as a GitHub
// remote, since publishing sets origin.
bool CreateGitHubRepositorySheet::canPublishActive() const {
    const auto repository = m_store.activeRepository();
    return repository && !GitHubService::parseRemote(repository->remoteURL);
}

void CreateGitHubRepositorySheet::showSession() {
    m_pages->setCurrentIndex(m_store.githubUser() ? 1 : 0);
    adjustSize();
}

// Rebuilds the owner list but keeps the choice, which is read before clear() wipes it. The user's
// own account carries an empty string as data and an organization its login; create() relies on
// that difference.
void CreateGitHubRepositorySheet::showOwners() {
    const QString chosen = m_ownerPicker->currentData().toString();
    m_ownerPicker->clear();
    const auto& user = m_store.githubUser();
    m_ownerPicker->addItem(u'@' + (user ? user->login : QStringLiteral("me")), QString());
    for (const GitHubOrganization& organization : m_store.githubOrganizations())
        m_ownerPicker->addItem(organization.login, organization.login);
    // findData() gives -1 when the chosen organization is gone, and max() turns that into 0, the
    // user's own account. One found at index 2 is selected again there.
    m_ownerPicker->setCurrentIndex(std::max(0, m_ownerPicker->findData(chosen)));
}

// Keeps the choice across a rebuild just as showOwners() does, by folder id, so a renamed folder
// stays selected. "Ungrouped" has no data, which create() reads as no folder.
void CreateGitHubRepositorySheet::showFolders() {
    const QVariant chosen = m_folderPicker->currentData();
    m_folderPicker->clear();
    m_folderPicker->addItem(QStringLiteral("Ungrouped"));
    for (const LogicalFolder& folder : m_store.logicalFolders()) m_folderPicker->addItem(folder.name, folder.id);
    m_folderPicker->setCurrentIndex(std::max(0, m_folderPicker->findData(chosen)));
}

void CreateGitHubRepositorySheet::showMode() {
    const bool publish = m_modePicker->currentIndex() == 1;
    const auto repository = m_store.activeRepository();
    m_cloneBlock->setVisible(!publish);
    // Both conditions are needed: the text names the repository's branch and path, so without an
    // active repository there is nothing to say.
    m_publishText->setVisible(publish && repository);
    if (repository)
        m_publishText->setText(QStringLiteral("Creates the repository on GitHub, sets origin, and pushes “") +
                               repository->currentBranch + QStringLiteral("” from ") + repository->localPath + u'.');
    m_createButton->setText(publish ? QStringLiteral("Create && Publish") : QStringLiteral("Create && Clone"));
    // Swapping the clone block for the publish text changes the height the form needs, so the
    // dialog is resized after the change.
    adjustSize();
}

void CreateGitHubRepositorySheet::showCreateEnabled() {
    // A name of blanks alone counts as empty. This runs on each edit of the name and whenever the
    // store's running state changes, so the button is disabled during a Git operation.
    m_createButton->setEnabled(!m_nameField->text().trimmed().isEmpty() && !m_store.isRunningGitOperation());
}

void CreateGitHubRepositorySheet::chooseFolder() {
    const QString folder = QFileDialog::getExistingDirectory(this);
    // Cancelling the chooser gives an empty string, which leaves the earlier destination in place.
    if (folder.isEmpty()) return;
    m_destinationParent = folder;
    m_destinationLabel->setFullText(QStringLiteral("Clone into: ") + folder);
}

void CreateGitHubRepositorySheet::create() {
    // A disabled button sends no clicks, but a direct call of this method could still get here
    // with a blank name or during a Git operation.
    if (!m_createButton->isEnabled()) return;
    const QString organization = m_ownerPicker->currentData().toString();
    const QVariant folder = m_folderPicker->currentData();
    // An empty organization becomes nullopt, meaning the user's own account, and so does a folder
    // without data. The destination and the folder are passed in publish mode too; the last
    // argument tells the store which mode applies.
    m_store.createGitHubRepository(m_nameField->text(), m_descriptionField->text(), m_private->isChecked(),
                                   organization.isEmpty() ? std::nullopt : std::optional<QString>(organization),
                                   m_useSSH->isChecked(), m_destinationParent,
                                   folder.isValid() ? std::optional<QUuid>(folder.toUuid()) : std::nullopt,
                                   m_modePicker->currentIndex() == 1);
    // The dialog closes as soon as the call returns and looks at no result, so being accepted
    // means the request was handed over, not that it succeeded.
    accept();
}
