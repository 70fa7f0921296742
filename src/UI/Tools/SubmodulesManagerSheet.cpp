/*
 * Builds the submodule dialog and keeps it in step with the store. Data flows one way: store
 * signals lead to showDetails and updateEnabledButtons, which read the store again, while clicks
 * only call store operations and do not edit the list directly. The list and its delegate share
 * m_model, so a row number means the same record to both. The constructor has to build the header,
 * pages and add form before the first refresh, because the refresh methods use those widgets
 * unchecked.
 */
#include "UI/Tools/SubmodulesManagerSheet.h"

#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/ContentUnavailableView.h"
#include "UI/DesignSystem/DesignButton.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/PlainLabels.h"
#include "UI/DesignSystem/ProgressSpinner.h"
#include "UI/RefSheets/PaintedRowList.h"
#include "UI/Sheets/SheetStyle.h"
#include "UI/Sheets/ToolSheetFrame.h"
#include "UI/Tools/SubmoduleRowDelegate.h"
#include "UI/Tools/ToolConfirmationDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Only spaces and tabs count as blank. Empty text is blank too, because all_of is true for an
// empty range.
bool isBlank(const QString& text) {
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c == u' ' || c == u'\t'; });
}

}  // namespace

SubmodulesManagerSheet::SubmodulesManagerSheet(WorkspaceStore& store, QWidget* parent)
    : QDialog(parent), m_store(store) {
    setObjectName("submodulesManagerSheet");
    setWindowTitle(QStringLiteral("Git Submodules Manager"));
    auto* column = SheetStyle::installEdgeToEdgeColumn(*this, QSize(760, 500));
    column->addWidget(buildHeader());
    column->addWidget(horizontalDivider(this));

    m_content = new QStackedWidget(this);
    m_loadingPage = new QWidget(m_content);
    {
        auto* loading = new QVBoxLayout(m_loadingPage);
        loading->addStretch();
        loading->addWidget(new ProgressSpinner(20, m_loadingPage), 0, Qt::AlignHCenter);
        QLabel* text = plainTextLabel(QStringLiteral("Inspecting submodules\u2026"), DesignFonts::system(12),
                                      "loadingLabel", m_loadingPage);
        SheetStyle::showAsSecondaryText(*text);
        loading->addWidget(text, 0, Qt::AlignHCenter);
        loading->addStretch();
    }
    m_emptyPage = new ContentUnavailableView(
        QStringLiteral("No Submodules Configured"), QStringLiteral("shippingbox"),
        QStringLiteral("Add a Git submodule below to nest another repository inside this project."), m_content);
    m_emptyPage->setObjectName("noSubmodules");
    m_list = paintedRowList("submodulesList", m_model, m_content);
    // setItemDelegate does not take ownership, so the list is given as parent to have the delegate
    // deleted with it.
    auto* delegate = new SubmoduleRowDelegate(m_model, m_list);
    m_list->setItemDelegate(delegate);
    connect(delegate, &SubmoduleRowDelegate::buttonClicked, this,
            [this](const SubmoduleDetail& detail, SubmoduleRowDelegate::Button button) {
                // The enum has two buttons, so the else branch is the remove button. A third one
                // would also end up in confirmRemoval unless it is handled here.
                if (button == SubmoduleRowDelegate::Button::openInTab)
                    m_store.openSubmoduleAsTab(detail);
                else
                    confirmRemoval(detail);
            });
    // Page order does not matter, since showDetails selects pages by pointer and not by index.
    m_content->addWidget(m_loadingPage);
    m_content->addWidget(m_emptyPage);
    m_content->addWidget(m_list);
    // The stretch factor gives spare height to the pages, so header, form and footer keep their
    // natural size.
    column->addWidget(m_content, 1);
    column->addWidget(horizontalDivider(this));
    column->addWidget(buildAddForm());
    column->addWidget(horizontalDivider(this));
    column->addWidget(ToolSheetFrame::footer(*this, QStringLiteral("Done")));

    // Records and loading flag change separately but together decide the page, so both signals
    // lead to the same method.
    connect(&m_store, &WorkspaceStore::submoduleDetailsChanged, this, &SubmodulesManagerSheet::showDetails);
    connect(&m_store, &WorkspaceStore::isLoadingSubmodulesChanged, this, &SubmodulesManagerSheet::showDetails);
    connect(&m_store, &WorkspaceStore::isRunningGitOperationChanged, this,
            &SubmodulesManagerSheet::updateEnabledButtons);
    // The signals report only later changes, so the state the store already has is read once here.
    showDetails();
    updateEnabledButtons();
}

QWidget* SubmodulesManagerSheet::buildHeader() {
    const ToolSheetFrame::Header frame = ToolSheetFrame::header(
        QStringLiteral("shippingbox.fill"), QStringLiteral("Git Submodules Manager"),
        QStringLiteral("Add, initialize, update recursively, sync, or open submodules as KelvoGit tabs."), this);
    QWidget* header = frame.strip;
    QHBoxLayout* controls = frame.row;
    // Creates a header button and adds it to m_startButtons, the list updateEnabledButtons goes
    // through. A button created without this helper would stay enabled while a git operation runs.
    const auto addStart = [&](const QString& title, const char* objectName, std::function<void()> action) {
        auto* button = new QPushButton(title, header);
        button->setObjectName(objectName);
        // Push buttons in a QDialog are auto-default unless told otherwise, and pressing Return in
        // one of the text fields could then start this operation.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, std::move(action));
        controls->addWidget(button);
        m_startButtons.append(button);
    };
    // "&" would be read as a mnemonic marker.
    addStart(QStringLiteral("Init && Update"), "initUpdateButton", [this] { m_store.updateSubmodules(true, false); });
    // Calls the same store operation as the button before it; only the second argument differs.
    addStart(QStringLiteral("Update Remote"), "updateRemoteButton", [this] { m_store.updateSubmodules(true, true); });
    addStart(QStringLiteral("Sync URLs"), "syncURLsButton", [this] { m_store.syncSubmodules(); });
    return header;
}

QWidget* SubmodulesManagerSheet::buildAddForm() {
    auto* form = new QWidget(this);
    form->setObjectName("addSubmoduleForm");
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(8);
    column->addWidget(plainTextLabel(QStringLiteral("Add Submodule"), DesignFonts::system(12, QFont::DemiBold),
                                     "addSubmoduleHeading", form));
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    const auto field = [form](const QString& placeholder, const char* objectName) {
        auto* edit = new QLineEdit(form);
        edit->setObjectName(objectName);
        edit->setPlaceholderText(placeholder);
        return edit;
    };
    m_newURL = field(QStringLiteral("Repository URL (HTTPS or SSH)"), "newSubmoduleURLField");
    m_newPath = field(QStringLiteral("Path (e.g. libs/core)"), "newSubmodulePathField");
    m_newPath->setFixedWidth(170);
    m_newBranch = field(QStringLiteral("Branch (optional)"), "newSubmoduleBranchField");
    m_newBranch->setFixedWidth(120);
    m_addButton = new DesignButton(QStringLiteral("Add"), DesignButton::Kind::prominent, form);
    m_addButton->setObjectName("addSubmoduleButton");
    // As with the header buttons, Return in a field must not trigger this one.
    m_addButton->setAutoDefault(false);
    row->addWidget(m_newURL, 1);
    row->addWidget(m_newPath);
    row->addWidget(m_newBranch);
    row->addWidget(m_addButton);
    column->addLayout(row);
    // Only the URL decides whether Add is enabled; typing a path or branch needs no new check.
    connect(m_newURL, &QLineEdit::textChanged, this, &SubmodulesManagerSheet::updateEnabledButtons);
    connect(m_addButton, &QPushButton::clicked, this, &SubmodulesManagerSheet::addSubmodule);
    return form;
}

// The records are replaced first, so the emptiness test below sees the new ones. Loading takes
// precedence: the loading page shows even if records from before are still present, and the empty
// page appears only once loading is over.
void SubmodulesManagerSheet::showDetails() {
    m_model.setRecords(m_store.submoduleDetails());
    if (m_store.isLoadingSubmodules())
        m_content->setCurrentWidget(m_loadingPage);
    else
        m_content->setCurrentWidget(m_model.records().isEmpty() ? m_emptyPage : static_cast<QWidget*>(m_list));
}

// Runs on each edit of the URL and each change of the store's busy flag. With the URL "  " Add
// stays disabled when idle; with a real URL it is disabled only while an operation runs.
void SubmodulesManagerSheet::updateEnabledButtons() {
    const bool busy = m_store.isRunningGitOperation();
    for (QPushButton* button : m_startButtons) button->setEnabled(!busy);
    m_addButton->setEnabled(!busy && !isBlank(m_newURL->text()));
}

void SubmodulesManagerSheet::confirmRemoval(const SubmoduleDetail& detail) {
    confirmToolAction(
        this, QStringLiteral("Remove submodule \u201C%1\u201D?").arg(detail.path),
        QStringLiteral("The submodule is deinitialized and removed from the working tree and the index, and its "
                       "repository under .git/modules is deleted. It is refused while the submodule has "
                       "uncommitted changes, stashes or commits that are on no remote."),
        QStringLiteral("Deinit & Remove"), [this, path = detail.path] { m_store.removeSubmodule(path); });
}

void SubmodulesManagerSheet::addSubmodule() {
    // The button's state is the precondition here: no git operation running and a URL that is not
    // blank. The path is not checked and may be passed on empty.
    if (!m_addButton->isEnabled()) return;
    const QString branch = m_newBranch->text();
    // An empty branch field is passed as nullopt, so the store can tell "no branch given" from a
    // name.
    m_store.addSubmodule(m_newURL->text(), m_newPath->text(),
                         branch.isEmpty() ? std::nullopt : std::optional<QString>(branch));
    // Clearing the URL emits textChanged, which disables Add again until a new URL is typed. The
    // fields are cleared right after the call, whatever its outcome.
    m_newURL->clear();
    m_newPath->clear();
    m_newBranch->clear();
}
