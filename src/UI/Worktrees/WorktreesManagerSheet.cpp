/*
 * Lays out a dialog of header, worktree list and form, and turns clicks and edits into calls on
 * the store. The store's signals lead back the other way: they refill or repaint the rows and
 * decide again whether Create Worktree is enabled. Within the form, an edited branch suggests a
 * destination, and branch and destination together decide about that button. The rows follow the
 * store for as long as the sheet lives, whereas the branch picker is filled once, during
 * construction.
 */
#include "UI/Worktrees/WorktreesManagerSheet.h"

#include "Core/State/LocalPath.h"
#include "Core/State/WorkspaceStore.h"
#include "Core/State/WorktreePaths.h"
#include "Core/Platform/StandardColors.h"
#include "UI/DesignSystem/DesignButton.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/PlainLabels.h"
#include "UI/RefSheets/PaintedRowList.h"
#include "UI/RefSheets/TintedPanel.h"
#include "UI/Sheets/SegmentedControl.h"
#include "UI/Sheets/SheetStyle.h"
#include "UI/Support/PlainMessageBox.h"
#include "UI/Support/WhenFinished.h"
#include "UI/Worktrees/ToolSheetTitle.h"
#include "UI/Worktrees/WorktreeRowDelegate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

// `store` is kept as a reference and must outlive the sheet. The signals are connected once the
// header, list and form exist, because their handlers use those widgets.
WorktreesManagerSheet::WorktreesManagerSheet(WorkspaceStore& store, QWidget* parent) : QDialog(parent), m_store(store) {
    setObjectName(QStringLiteral("worktreesManagerSheet"));
    setWindowTitle(QStringLiteral("Git Worktrees"));
    QVBoxLayout* column = SheetStyle::installEdgeToEdgeColumn(*this, QSize(680, 520));
    column->addWidget(makeHeader());
    column->addWidget(horizontalDivider(this));

    auto* listArea = new QWidget(this);
    listArea->setBackgroundRole(QPalette::Window);
    auto* listLayout = new QVBoxLayout(listArea);
    listLayout->setContentsMargins(14, 8, 14, 8);
    m_list = paintedRowList("worktreeList", m_model, listArea);
    m_list->setSpacing(3);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setMinimumHeight(160);
    // The viewport leaves its background unfilled, so the area behind shows between the cards;
    // each card paints its own ground.
    m_list->viewport()->setAutoFillBackground(false);
    // A view does not take ownership of its delegate, so the list is made its parent. The delegate
    // asks the store through the lambda whenever it needs button positions, and therefore follows
    // the store's present answer.
    auto* delegate = new WorktreeRowDelegate(
        m_model, [this](const WorktreeItem& worktree) { return m_store.canRemoveWorktree(worktree); }, m_list);
    m_list->setItemDelegate(delegate);
    connect(delegate, &WorktreeRowDelegate::buttonClicked, this,
            [this](const WorktreeItem& worktree, WorktreeRowDelegate::Button button) {
                // Open Tab and reveal act at once; remove only opens a question, and the store is
                // called from there.
                switch (button) {
                case WorktreeRowDelegate::Button::openTab: openTab(worktree); return;
                case WorktreeRowDelegate::Button::reveal: m_store.revealWorktreeInFileManager(worktree); return;
                case WorktreeRowDelegate::Button::remove: confirmRemoval(worktree); return;
                }
            });
    listLayout->addWidget(m_list);
    column->addWidget(listArea, 1);
    column->addWidget(horizontalDivider(this));
    column->addWidget(makeForm());

    connect(&m_store, &WorkspaceStore::worktreesChanged, this, &WorktreesManagerSheet::showWorktrees);
    // Needed besides worktreesChanged: showWorktrees compares the loaded rows with the active
    // repository, so a switch of repository can empty the list before new rows arrive.
    connect(&m_store, &WorkspaceStore::activeRepositoryIDChanged, this, &WorktreesManagerSheet::showWorktrees);
    // Open tabs do not alter the records, so a repaint is enough: while painting, the delegate
    // asks canRemoveWorktree again and draws or omits the remove button. The empty qOverload picks
    // the update() without arguments.
    connect(&m_store, &WorkspaceStore::openTabRepositoryIDsChanged, m_list->viewport(), qOverload<>(&QWidget::update));
    connect(&m_store, &WorkspaceStore::isRunningGitOperationChanged, this,
            &WorktreesManagerSheet::updateCreateButton);
    // These two set the first visible state and must come after makeForm. showBranchMode ends in
    // updateCreateButton, which reads the destination field and the Create button, both null until
    // then.
    showWorktrees();
    showBranchMode();
}

QWidget* WorktreesManagerSheet::makeHeader() {
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(18, 14, 18, 14);
    row->setSpacing(12);
    addToolSheetTitle(*row, QStringLiteral("square.split.2x1"),
                      [](const QPalette& palette) { return StandardColors::accent(palette); }, 0.14,
                      QStringLiteral("Git Worktrees"),
                      QStringLiteral("Work on multiple branches simultaneously in separate directories without "
                                     "stashing."),
                      header);
    auto* prune = new DesignButton(QStringLiteral("Prune Stale"), DesignButton::Kind::bordered, header);
    prune->setObjectName(QStringLiteral("pruneWorktreesButton"));
    connect(prune, &QPushButton::clicked, this, [this] { m_store.pruneWorktrees(); });
    auto* reload = new DesignButton(QString(), DesignButton::Kind::bordered, header);
    reload->setObjectName(QStringLiteral("reloadWorktreesButton"));
    reload->setSymbol(QStringLiteral("arrow.clockwise"));
    reload->setToolTip(QStringLiteral("Reload"));
    connect(reload, &QPushButton::clicked, this, [this] { m_store.refreshWorktrees(); });
    // Push buttons in a dialog are auto-default unless told otherwise, so Return in a text field
    // could press Prune Stale. The form switches this off for its own buttons too.
    for (DesignButton* button : {prune, reload}) {
        button->setAutoDefault(false);
        row->addWidget(button);
    }
    return header;
}

// Creates the fields, fills the branch picker and only then connects the change signals. Keep that
// order: see the connections at the end.
QWidget* WorktreesManagerSheet::makeForm() {
    auto* form = new TintedPanel(
        0, [](const QPalette& palette) { return SheetStyle::withOpacity(palette.color(QPalette::Base), 0.45); }, this);
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);

    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(plainTextLabel(QStringLiteral("Add New Worktree"), DesignFonts::system(12.5, QFont::DemiBold),
                                       "addWorktreeTitle", form));
    titleRow->addStretch();
    m_branchMode = new SegmentedControl({QStringLiteral("Create New Branch"), QStringLiteral("Existing Branch")}, form);
    m_branchMode->setObjectName(QStringLiteral("branchModePicker"));
    m_branchMode->setAccessibleName(QStringLiteral("Branch Mode"));
    m_branchMode->setTitledWidth(260);
    titleRow->addWidget(m_branchMode);
    column->addLayout(titleRow);

    // The page order has to match the segments above: page 0 is the new-branch field, page 1 the
    // picker. showBranchMode and createsNewBranch rely on these positions.
    m_branchField = new QStackedWidget(form);
    m_newBranch = new QLineEdit(m_branchField);
    m_newBranch->setObjectName(QStringLiteral("newBranchField"));
    m_newBranch->setPlaceholderText(QStringLiteral("New branch name (e.g. feature/payments)"));
    m_existingBranch = new QComboBox(m_branchField);
    m_existingBranch->setObjectName(QStringLiteral("existingBranchPicker"));
    m_existingBranch->setAccessibleName(QStringLiteral("Branch"));
    m_branchField->addWidget(m_newBranch);
    m_branchField->addWidget(m_existingBranch);
    // Both pages get the text field's height, so switching the mode does not move the rows below.
    m_branchField->setFixedHeight(m_newBranch->sizeHint().height());
    column->addWidget(m_branchField);

    auto* pathRow = new QHBoxLayout;
    pathRow->setSpacing(8);
    m_destination = new QLineEdit(form);
    m_destination->setObjectName(QStringLiteral("worktreePathField"));
    m_destination->setPlaceholderText(QStringLiteral("Worktree directory path"));
    m_destination->setFont(DesignFonts::monospaced(12));
    pathRow->addWidget(m_destination, 1);
    auto* choose = new QPushButton(QStringLiteral("Choose\u2026"), form);
    choose->setObjectName(QStringLiteral("chooseWorktreeFolderButton"));
    choose->setAutoDefault(false);
    connect(choose, &QPushButton::clicked, this, &WorktreesManagerSheet::chooseFolder);
    pathRow->addWidget(choose);
    column->addLayout(pathRow);

    auto* actionRow = new QHBoxLayout;
    m_openInKelvoGit = new QCheckBox(QStringLiteral("Open new worktree immediately in KelvoGit"), form);
    m_openInKelvoGit->setObjectName(QStringLiteral("openInKelvoGitCheckBox"));
    m_openInKelvoGit->setFont(DesignFonts::system(12));
    m_openInKelvoGit->setChecked(true);
    actionRow->addWidget(m_openInKelvoGit);
    actionRow->addStretch();
    auto* close = new QPushButton(QStringLiteral("Close"), form);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);  // as Escape does
    actionRow->addWidget(close);
    m_create = new DesignButton(QStringLiteral("Create Worktree"), DesignButton::Kind::prominent, form);
    m_create->setObjectName(QStringLiteral("createWorktreeButton"));
    m_create->setAutoDefault(false);
    connect(m_create, &QPushButton::clicked, this, &WorktreesManagerSheet::createWorktree);
    actionRow->addWidget(m_create);
    column->addLayout(actionRow);

    // The existing-branch picker starts, where it can, on a branch other than the checked-out one.
    const QStringList branches = localBranchNames();
    // Adding items to the empty picker selects the first one. With `main` checked out and the
    // branches `main` and `dev`, the loop skips `main` and selects `dev`; if `main` is the only
    // branch, it stays selected.
    m_existingBranch->addItems(branches);
    const auto repository = m_store.activeRepository();
    const QString current = repository ? repository->currentBranch : QString();
    for (const QString& branch : branches) {
        if (branch == current) continue;
        m_existingBranch->setCurrentText(branch);
        break;
    }

    // Connected only now, so that filling the picker does not already suggest a path. The
    // destination therefore starts empty and Create Worktree starts disabled.
    connect(m_branchMode, &SegmentedControl::currentIndexChanged, this, &WorktreesManagerSheet::showBranchMode);
    connect(m_newBranch, &QLineEdit::textChanged, this, &WorktreesManagerSheet::suggestPath);
    connect(m_existingBranch, &QComboBox::currentTextChanged, this, &WorktreesManagerSheet::suggestPath);
    connect(m_destination, &QLineEdit::textChanged, this, &WorktreesManagerSheet::updateCreateButton);
    return form;
}

void WorktreesManagerSheet::showWorktrees() {
    // Rows loaded for another repository are not shown, so none of them can be acted on here.
    m_model.setRecords(m_store.worktreesBelongToActiveRepository() ? m_store.worktrees() : QList<WorktreeItem>{});
}

// The button is checked again because formBranch now reads the other field. The destination is
// left as it was.
void WorktreesManagerSheet::showBranchMode() {
    m_branchField->setCurrentIndex(createsNewBranch() ? 0 : 1);
    updateCreateButton();
}

bool WorktreesManagerSheet::createsNewBranch() const { return m_branchMode->currentIndex() == 0; }

// A typed name loses its surrounding blanks, so one made of blanks alone counts as empty and keeps
// Create Worktree disabled. Picker entries are the repository's own names and are taken unchanged.
QString WorktreesManagerSheet::formBranch() const {
    return createsNewBranch() ? m_newBranch->text().trimmed() : m_existingBranch->currentText();
}

// Without an active repository the list is empty, and so is the picker.
QStringList WorktreesManagerSheet::localBranchNames() const {
    QStringList names;
    if (const auto repository = m_store.activeRepository())
        for (const Branch& branch : repository->branches)
            if (!branch.isRemote) names.append(branch.name);
    return names;
}

// Holds all preconditions of createWorktree, which checks only the button's enabled state. A new
// condition belongs here, and whatever it depends on must then call this method when it changes.
void WorktreesManagerSheet::updateCreateButton() {
    m_create->setEnabled(!m_destination->text().trimmed().isEmpty() && !formBranch().isEmpty() &&
                         !m_store.isRunningGitOperation());
}

// Receives the text just changed, from the field or the picker. A suggestion replaces whatever
// stands in the destination, even a path typed by hand; when there is none, the old text stays.
void WorktreesManagerSheet::suggestPath(const QString& branch) {
    if (const auto repository = m_store.activeRepository())
        if (const auto path = WorktreePaths::suggestedSiblingPath(repository->localPath, repository->name, branch))
            m_destination->setText(*path);
    // Setting an unchanged path sends no signal, and without a suggestion nothing is set at all.
    // The branch may still have become empty, so the button is checked here in either case.
    updateCreateButton();
}

void WorktreesManagerSheet::chooseFolder() {
    auto* chooser = new QFileDialog(this);
    chooser->setObjectName(QStringLiteral("worktreeFolderChooser"));
    // The chooser is opened without blocking, so no code here waits to delete it; closing it does.
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    chooser->setFileMode(QFileDialog::Directory);
    chooser->setOption(QFileDialog::ShowDirsOnly);
    connect(chooser, &QFileDialog::fileSelected, this, [this](const QString& folder) {
        if (folder.isEmpty()) return;
        // The branch is read when a folder is picked, not when the chooser opens.
        const QString branch = createsNewBranch() ? m_newBranch->text() : m_existingBranch->currentText();
        m_destination->setText(WorktreePaths::pathInChosenFolder(folder, branch));
    });
    chooser->open();
}

void WorktreesManagerSheet::createWorktree() {
    if (!m_create->isEnabled()) return;
    const auto repository = m_store.activeRepository();
    // Without an active repository no base is passed. The base is worked out in both modes and
    // handed over together with the flag that tells whether a branch is to be created.
    const auto baseRef =
        repository ? WorktreePaths::newBranchBaseRef(repository->currentBranch, repository->branches) : std::nullopt;
    // The path goes to git as typed, with only a leading "~" expanded.
    whenFinished(this,
                 m_store.addWorktree(expandedLocalPath(m_destination->text()), formBranch(), createsNewBranch(),
                                     baseRef, m_openInKelvoGit->isChecked()),
                 [this] {
                     // Clearing the branch can run suggestPath with an empty name, which may write
                     // a destination. The destination is cleared second so that it ends up empty.
                     m_newBranch->clear();
                     m_destination->clear();
                 });
}

// The new tab's repository is given the active repository's logical folder, or none if no
// repository is active. The sheet closes when the store's operation reports back, not at the
// click; the outcome itself is not looked at.
void WorktreesManagerSheet::openTab(const WorktreeItem& worktree) {
    const auto repository = m_store.activeRepository();
    const auto folder = repository ? repository->logicalFolderID : std::nullopt;
    whenFinished(this, m_store.addRealLocalRepository(worktree.path, folder),
                 [this](const AddRepositoryOutcome&) { accept(); });
}

void WorktreesManagerSheet::confirmRemoval(const WorktreeItem& worktree) {
    // release() gives up the owning pointer, because the box must outlast this method: open()
    // returns at once. From then on WA_DeleteOnClose disposes of it.
    auto* confirmation =
        makePlainMessageBox(QMessageBox::Warning, QStringLiteral("Remove Worktree"),
                            QStringLiteral("Remove the worktree \u201C") + worktree.folderName() + QStringLiteral("\u201D?"),
                            worktree.displayPath() +
                                QStringLiteral("\n\nIts folder is deleted. Git refuses when it holds changes."),
                            this)
            .release();
    confirmation->setObjectName(QStringLiteral("removeWorktreeConfirmation"));
    QPushButton* remove = confirmation->addButton(QStringLiteral("Remove"), QMessageBox::DestructiveRole);
    remove->setObjectName(QStringLiteral("confirmRemoveWorktreeButton"));
    confirmation->addButton(QMessageBox::Cancel);
    // Return must not delete a folder, so Cancel is the default.
    confirmation->setDefaultButton(QMessageBox::Cancel);
    confirmation->setAttribute(Qt::WA_DeleteOnClose);
    // The worktree is copied into the lambda because the list may be refilled while the question
    // is open. Cancel has no handler, so choosing it changes nothing.
    connect(remove, &QPushButton::clicked, this, [this, worktree] { m_store.removeWorktree(worktree, false); });
    confirmation->open();
}
