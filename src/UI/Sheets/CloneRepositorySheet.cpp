/*
 * Keeps the clone dialog's fields consistent while the user picks or types a repository. The
 * source picker, the search field and the store's account signals all lead to showSource, which
 * refills the account list. "Select" in that list writes the address and directory name fields,
 * just as typing would. A change in either field ends in showDestination, which refreshes the path
 * and the problem text and decides whether Clone is enabled. Confirming copies the inputs, closes
 * the dialog and then calls the store.
 */
#include "UI/Sheets/CloneRepositorySheet.h"

#include "UI/DesignSystem/LineLimitedLabel.h"
#include "UI/GitHub/GitHubAccountView.h"
#include "UI/GitLab/GitLabAccountView.h"

#include "Core/Models/CredentialMasking.h"
#include "Core/Models/LibraryModels.h"
#include "Core/State/CloneDestination.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/Sheets/CloneSourceListView.h"
#include "UI/Sheets/ElidedLabel.h"
#include "UI/Sheets/RoundedPanel.h"
#include "UI/Sheets/SegmentedControl.h"
#include "UI/Sheets/SheetStyle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Positions in sourceTitles(), so the two must change together. Index 0, the typed URL, has no
// constant because showSource treats every other index as "no account".
constexpr int sourceGitHub = 1;
constexpr int sourceGitLab = 2;

// GitLab comes last so that leaving it out does not move GitHub from index 1; index 2 then has no
// segment.
QStringList sourceTitles() {
    QStringList titles{QStringLiteral("URL"), QStringLiteral("GitHub")};
    if constexpr (KelvoFeatureFlags::isGitLabEnabled) titles << QStringLiteral("GitLab");
    return titles;
}

// Lowers only the text, so the query must arrive in lower case: "qt" is found in "Qt-Tools", but
// "Qt" would match nothing.
bool containsIgnoringCase(const QString& text, const QString& lowerQuery) { return text.toLower().contains(lowerQuery); }

// A missing description counts as no match, so such a repository is found by its full name alone.
bool descriptionContains(const std::optional<QString>& description, const QString& lowerQuery) {
    return description && containsIgnoringCase(*description, lowerQuery);
}

CloneSourceEntry entryFor(const GitHubRepository& repository) {
    return CloneSourceEntry{.name = repository.name,
                            .title = repository.fullName,
                            .description = repository.description,
                            .symbol = repository.isPrivate ? QStringLiteral("lock.fill") : QStringLiteral("book.closed"),
                            .httpsURL = repository.cloneURL,
                            .sshURL = repository.sshURL};
}

// Only "public" gets the flame; every other visibility, such as "internal", shows the lock.
CloneSourceEntry entryFor(const GitLabProject& project) {
    return CloneSourceEntry{.name = project.name,
                            .title = project.pathWithNamespace,
                            .description = project.description,
                            .symbol = project.visibility == QStringLiteral("public") ? QStringLiteral("flame.fill") : QStringLiteral("lock.fill"),
                            .isSymbolOrange = true,
                            .httpsURL = project.httpURLToRepo,
                            .sshURL = project.sshURLToRepo};
}

}  // namespace

// Creates all widgets before the first refresh, because the show methods use the member pointers
// unchecked. The default parent folder is only a path here: its existence is not tested and it is
// not created.
CloneRepositorySheet::CloneRepositorySheet(WorkspaceStore& store, QWidget* parent)
    : QDialog(parent), m_store(store), m_destinationParent(QDir::homePath() + QStringLiteral("/Development")) {
    setObjectName("cloneRepositorySheet");
    setWindowTitle(QStringLiteral("Clone Repository"));
    QVBoxLayout* column = SheetStyle::installColumn(*this, 520);

    QHBoxLayout* header = SheetStyle::headerRow(QStringLiteral("arrow.down.doc.fill"), QStringLiteral("Clone Repository"), this);
    m_sourcePicker = new SegmentedControl(sourceTitles(), this);
    m_sourcePicker->setObjectName("sourcePicker");
    m_sourcePicker->setAccessibleName(QStringLiteral("Source"));
    m_sourcePicker->setTitledWidth(155);
    header->addWidget(m_sourcePicker);
    column->addLayout(header);
    connect(m_sourcePicker, &SegmentedControl::currentIndexChanged, this, &CloneRepositorySheet::showSource);

    column->addWidget(buildSourceBlock());

    m_addressField = new QLineEdit(this);
    m_addressField->setObjectName("remoteURLField");
    m_addressField->setPlaceholderText(QStringLiteral("Repository URL (HTTPS or SSH)"));
    column->addWidget(m_addressField);
    connect(m_addressField, &QLineEdit::textChanged, this, &CloneRepositorySheet::addressChanged);

    auto* folderBlock = new QVBoxLayout;
    folderBlock->setSpacing(4);
    auto* folderRow = new QHBoxLayout;
    m_folderNameField = new QLineEdit(this);
    m_folderNameField->setObjectName("folderNameField");
    m_folderNameField->setPlaceholderText(QStringLiteral("Directory name"));
    folderRow->addWidget(m_folderNameField);
    auto* chooseParentButton = new QPushButton(QStringLiteral("Choose Parent\u2026"), this);
    chooseParentButton->setObjectName("chooseParentButton");
    chooseParentButton->setAutoDefault(false);
    connect(chooseParentButton, &QPushButton::clicked, this, &CloneRepositorySheet::chooseParent);
    folderRow->addWidget(chooseParentButton);
    folderBlock->addLayout(folderRow);
    // The name must be one folder below the parent; anything else is refused before it reaches git.
    m_folderNameProblem = SheetStyle::problemLabel("folderNameProblem", this);
    folderBlock->addWidget(m_folderNameProblem);
    column->addLayout(folderBlock);
    connect(m_folderNameField, &QLineEdit::textChanged, this, &CloneRepositorySheet::showDestination);

    m_destination = new ElidedLabel(Qt::ElideMiddle, this);
    m_destination->setObjectName("destinationLabel");
    QFont monospace = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    monospace.setPixelSize(11);
    m_destination->setFont(monospace);
    SheetStyle::showAsSecondaryText(*m_destination);
    column->addWidget(m_destination);

    auto* pickerRow = new QHBoxLayout;
    auto* pickerLabel = new QLabel(QStringLiteral("Folder"), this);
    pickerRow->addWidget(pickerLabel);
    m_folderPicker = new QComboBox(this);
    m_folderPicker->setObjectName("folderPicker");
    pickerLabel->setBuddy(m_folderPicker);
    pickerRow->addWidget(m_folderPicker, 1);
    column->addLayout(pickerRow);

    m_cloneButton = SheetStyle::addButtonRow(*column, *this, QStringLiteral("Clone")).confirm;
    m_cloneButton->setObjectName("cloneButton");
    connect(m_cloneButton, &QPushButton::clicked, this, &CloneRepositorySheet::clone);

    // Signing in or out changes which page shows, and a new repository list changes its rows, so
    // showSource handles all four. The loop's braced list compiles only while these signals have
    // the same signature.
    for (const auto changed : {&WorkspaceStore::githubUserChanged, &WorkspaceStore::githubUserReposChanged,
                               &WorkspaceStore::gitlabUserChanged, &WorkspaceStore::gitlabProjectsChanged}) {
        connect(&m_store, changed, this, &CloneRepositorySheet::showSource);
    }
    connect(&m_store, &WorkspaceStore::logicalFoldersChanged, this, &CloneRepositorySheet::showFolders);

    // No signal has fired yet, so the initial state is set by hand. With the address still empty,
    // showDestination leaves Clone disabled.
    showSource();
    showDestination();
    showFolders();
    m_addressField->setFocus();
}

// Creates both account panes and the list page up front and leaves the choice between them to
// showSource. It must run before the first showSource call, which uses the search field, the list
// and both panes.
QWidget* CloneRepositorySheet::buildSourceBlock() {
    // One of the two pages shows; the block is as tall as the page shown.
    m_sourceBlock = new QWidget(this);
    m_sourceBlock->setObjectName("sourceBlock");
    auto* pages = new QVBoxLayout(m_sourceBlock);
    pages->setContentsMargins(0, 0, 0, 0);

    // Signed out of GitHub, its account pane takes the list's place.
    m_githubAccountView = new GitHubAccountView(m_store, m_sourceBlock);
    pages->addWidget(m_githubAccountView);

    m_gitlabAccount = new GitLabAccountView(m_store, m_sourceBlock);
    pages->addWidget(m_gitlabAccount);

    m_accountListPage = new QWidget(m_sourceBlock);
    auto* listLayout = new QVBoxLayout(m_accountListPage);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(8);
    auto* searchRow = new QHBoxLayout;
    m_searchField = new QLineEdit(m_accountListPage);
    m_searchField->setObjectName("accountSearchField");
    searchRow->addWidget(m_searchField);
    m_sshCheckBox = new QCheckBox(QStringLiteral("SSH"), m_accountListPage);
    m_sshCheckBox->setObjectName("sshCheckBox");
    // SSH is the default. The box is read only when "Select" is clicked, so toggling it later does
    // not rewrite an address already filled in.
    m_sshCheckBox->setChecked(true);
    searchRow->addWidget(m_sshCheckBox);
    listLayout->addLayout(searchRow);
    connect(m_searchField, &QLineEdit::textChanged, this, &CloneRepositorySheet::showSource);

    auto* listFrame = new RoundedPanel(
        6, [](const QPalette& palette) { return palette.color(QPalette::Base); },
        [](const QPalette& palette) { return SheetStyle::separator(palette); }, m_accountListPage);
    listFrame->setFixedHeight(170);
    auto* frameLayout = new QVBoxLayout(listFrame);
    frameLayout->setContentsMargins(1, 3, 1, 3);
    m_accountList = new CloneSourceListView(listFrame);
    m_accountList->setObjectName("accountRepositoryList");
    // Without its own fill, the viewport lets the panel's background show through behind the rows.
    m_accountList->viewport()->setAutoFillBackground(false);
    frameLayout->addWidget(m_accountList);
    listLayout->addWidget(listFrame);
    connect(m_accountList, &CloneSourceListView::selectClicked, this, &CloneRepositorySheet::selectEntry);
    pages->addWidget(m_accountListPage);
    return m_sourceBlock;
}

// For "host/team/app.git/" the empty piece after the last slash is skipped, "app.git" remains and
// the result is "app". The suffix test is case-sensitive, so "app.GIT" stays whole. A last piece
// that is just ".git" leaves nothing and gives no suggestion.
std::optional<QString> CloneRepositorySheet::inferRepoName(QStringView address) {
    // Masked first, so an address without a path never turns its user and token into the name.
    QString name = maskURLCredentials(address.trimmed());
    if (name.isEmpty()) return std::nullopt;
    const QStringList pieces = name.split(u'/', Qt::SkipEmptyParts);
    if (!pieces.isEmpty()) name = pieces.last();
    if (name.endsWith(QStringLiteral(".git"))) name.chop(4);
    if (name.isEmpty()) return std::nullopt;
    return name;
}

// The query is trimmed and lowered once, as containsIgnoringCase requires. A blank query returns
// the store's list without testing any entry. GitLab projects are filtered by the same search
// field, so the text carries over when the source changes.
QList<GitHubRepository> CloneRepositorySheet::filteredGHRepos() const {
    const QString query = m_searchField->text().trimmed().toLower();
    if (query.isEmpty()) return m_store.githubUserRepos();
    QList<GitHubRepository> shown;
    for (const GitHubRepository& repository : m_store.githubUserRepos()) {
        if (containsIgnoringCase(repository.fullName, query) || descriptionContains(repository.description, query))
            shown.append(repository);
    }
    return shown;
}

QList<GitLabProject> CloneRepositorySheet::filteredGLProjects() const {
    const QString query = m_searchField->text().trimmed().toLower();
    if (query.isEmpty()) return m_store.gitlabProjects();
    QList<GitLabProject> shown;
    for (const GitLabProject& project : m_store.gitlabProjects()) {
        if (containsIgnoringCase(project.pathWithNamespace, query) || descriptionContains(project.description, query))
            shown.append(project);
    }
    return shown;
}

QString CloneRepositorySheet::destinationPath() const {
    return cloneDestinationPath(m_destinationParent, m_folderNameField->text());
}

// Safe to call repeatedly, since it derives everything from the picker, the store and the search
// field. For the URL source it hides the whole block and returns, leaving the pages inside as they
// were.
void CloneRepositorySheet::showSource() {
    const int source = m_sourcePicker->currentIndex();
    const bool isGitHub = source == sourceGitHub;
    if (!isGitHub && source != sourceGitLab) {
        m_sourceBlock->hide();
        return;
    }
    // Only the chosen service's account counts: signed in to GitHub but not to GitLab, switching
    // to GitLab replaces the list with the GitLab account pane.
    const bool signedIn = isGitHub ? m_store.githubUser().has_value() : m_store.gitlabUser().has_value();
    m_githubAccountView->setVisible(!signedIn && isGitHub);
    m_gitlabAccount->setVisible(!signedIn && !isGitHub);
    m_accountListPage->setVisible(signedIn);
    if (signedIn) {
        m_searchField->setPlaceholderText(isGitHub ? QStringLiteral("Search your GitHub repositories\u2026")
                                                   : QStringLiteral("Search your GitLab projects\u2026"));
        QList<CloneSourceEntry> entries;
        if (isGitHub) {
            for (const GitHubRepository& repository : filteredGHRepos()) entries.append(entryFor(repository));
        } else {
            for (const GitLabProject& project : filteredGLProjects()) entries.append(entryFor(project));
        }
        // The list compares before it resets, so a store signal that changes nothing visible
        // leaves the rows alone.
        m_accountList->setEntries(entries);
    }
    m_sourceBlock->show();
}

void CloneRepositorySheet::addressChanged() {
    // A name that the address suggests replaces the directory name, typed or not; no suggestion keeps it.
    if (const auto name = inferRepoName(m_addressField->text())) m_folderNameField->setText(*name);
    // Setting the name field runs showDestination only if its text changes. Going from "team/app"
    // to "team/app.git" suggests "app" both times, and clearing the address suggests nothing, so
    // the Clone button needs this direct call.
    showDestination();
}

// The order matters: setting the address runs addressChanged, which puts the name inferred from
// the URL into the directory field. The entry's own name is written afterwards and wins, for
// example "My App" over "my-app" from the address.
void CloneRepositorySheet::selectEntry(const CloneSourceEntry& entry) {
    m_addressField->setText(m_sshCheckBox->isChecked() ? entry.sshURL : entry.httpsURL);
    m_folderNameField->setText(entry.name);
}

// Runs a modal folder chooser; cancelling it, or accepting without a selection, keeps the current
// parent. The parent is a plain string with no change signal, so the new path has to be shown
// explicitly.
void CloneRepositorySheet::chooseParent() {
    QFileDialog chooser(this);
    chooser.setObjectName("parentFolderChooser");
    chooser.setFileMode(QFileDialog::Directory);
    chooser.setOption(QFileDialog::ShowDirsOnly);
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty()) return;
    m_destinationParent = chooser.selectedFiles().first();
    showDestination();
}

// The one place that enables or disables Clone, so every change to the address, the directory name
// or the parent must end here. An address of spaces alone counts as empty.
void CloneRepositorySheet::showDestination() {
    const QString folderName = m_folderNameField->text();
    m_destination->setFullText(QStringLiteral("Destination: ") + destinationPath());
    const auto problem = cloneDirectoryNameProblem(folderName);
    // An untouched, empty name field shows no complaint, yet the result of the check still governs
    // the button below.
    SheetStyle::setProblem(*m_folderNameProblem, folderName.isEmpty() ? QString() : problem.value_or(QString()));
    m_cloneButton->setEnabled(!m_addressField->text().trimmed().isEmpty() && !problem);
}

// Rebuilds the picker and restores the choice by folder id rather than by position, so it survives
// reordering and renaming. "Ungrouped" carries no data, and a failed lookup gives -1, which qMax
// turns into its index 0.
void CloneRepositorySheet::showFolders() {
    const QVariant chosen = m_folderPicker->currentData();
    // Clearing and refilling would otherwise emit index changes for choices the user never made.
    QSignalBlocker quiet(m_folderPicker);
    m_folderPicker->clear();
    m_folderPicker->addItem(QStringLiteral("Ungrouped"));
    for (const LogicalFolder& folder : m_store.logicalFolders()) m_folderPicker->addItem(folder.name, folder.id);
    // A folder deleted meanwhile leaves the choice on Ungrouped.
    m_folderPicker->setCurrentIndex(qMax(0, m_folderPicker->findData(chosen)));
}

// Everything needed is copied to locals, the store reference included, before accept(). After that
// no member is touched, so the call still works if closing the sheet destroys it.
void CloneRepositorySheet::clone() {
    const QString address = m_addressField->text();
    const QString parentFolder = m_destinationParent;
    const QString folderName = m_folderNameField->text();
    const QVariant folder = m_folderPicker->currentData();
    // Only "Ungrouped" has invalid data, so a missing id means that the clone goes into no folder.
    const std::optional<QUuid> folderID = folder.isValid() ? std::optional<QUuid>(folder.toUuid()) : std::nullopt;
    WorkspaceStore& store = m_store;
    accept();
    store.cloneRepository(address, parentFolder, folderName, folderID);
}
