/*
 * Builds a dialog that shows one file's blame and commit history from data the store holds. The
 * store also keeps the selected tab: a tab click is written to the store, and the dialog picks its
 * page when the store signals a change. Blame lines and commits are copied from the store into the
 * blame view and the history model, then showContent chooses between the loading page, the two
 * empty pages and the two filled ones. A click on a history row's button travels from the
 * delegate's signal to jumpTo, which passes the SHA to the store and closes the dialog.
 */
#include "UI/RefSheets/FileHistoryBlameSheet.h"

#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/ContentUnavailableView.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/PlainLabels.h"
#include "UI/DesignSystem/ProgressSpinner.h"
#include "UI/RefSheets/BlameView.h"
#include "UI/RefSheets/FileHistoryRowDelegate.h"
#include "UI/RefSheets/PaintedRowList.h"
#include "UI/Sheets/ElidedLabel.h"
#include "UI/Sheets/SegmentedControl.h"
#include "UI/Sheets/SheetStyle.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

// Tab 0 is blame and every other value counts as history, the same split showContent makes.
QString tabName(int tab) { return tab == 0 ? QStringLiteral("Git Blame") : QStringLiteral("File History"); }

} // namespace

FileHistoryBlameSheet::FileHistoryBlameSheet(WorkspaceStore& store, QString filePath, QWidget* parent)
    : QDialog(parent), m_store(store), m_filePath(std::move(filePath)) {
    setObjectName("fileHistoryBlameSheet");
    setWindowTitle(QStringLiteral("File History & Blame"));
    QVBoxLayout* column = SheetStyle::installEdgeToEdgeColumn(*this, QSize(920, 600));

    auto* header = new QHBoxLayout;
    header->setContentsMargins(14, 14, 14, 14);
    header->setSpacing(12);
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    names->addWidget(plainTextLabel(QFileInfo(m_filePath).fileName(), DesignFonts::system(15, QFont::DemiBold),
                                    "fileNameLabel", this));
    auto* path = new ElidedLabel(Qt::ElideMiddle, this);
    path->setObjectName("filePathLabel");
    path->setFont(DesignFonts::monospaced(11));
    path->setFullText(m_filePath);
    SheetStyle::showAsSecondaryText(*path);
    names->addWidget(path);
    // The stretch gives the spare width to the names, while the tabs and the Close button beside
    // them keep their own size.
    header->addLayout(names, 1);
    m_tabs = new SegmentedControl({tabName(0), tabName(1)}, this);
    m_tabs->setObjectName("modeTabs");
    m_tabs->setAccessibleName(QStringLiteral("Mode"));
    m_tabs->setTitledWidth(240);
    // The click only records the choice in the store. The page changes when
    // inspectedFileTabChanged reaches showContent, so the tab may also be changed from elsewhere.
    connect(m_tabs, &SegmentedControl::currentIndexChanged, this,
            [this](int index) { m_store.setInspectedFileTab(index); });
    header->addWidget(m_tabs);
    auto* closeButton = new QPushButton(QStringLiteral("Close"), this);
    closeButton->setObjectName("closeButton");
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then close
    // the sheet.
    closeButton->setAutoDefault(false);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    header->addWidget(closeButton);
    column->addLayout(header);
    column->addWidget(horizontalDivider(this));

    m_pages = new QStackedLayout;
    m_loadingPage = new QWidget(this);
    m_loadingPage->setObjectName("loadingPage");
    auto* loading = new QHBoxLayout(m_loadingPage);
    loading->addStretch();
    loading->addWidget(new ProgressSpinner(16, m_loadingPage));
    m_loadingLabel = SheetStyle::secondaryLabel(QString(), 12, m_loadingPage);
    m_loadingLabel->setObjectName("loadingLabel");
    loading->addWidget(m_loadingLabel);
    loading->addStretch();
    m_pages->addWidget(m_loadingPage);
    m_noBlame = new ContentUnavailableView(QStringLiteral("No Blame Data"), QStringLiteral("person.text.rectangle"),
                                           QStringLiteral("This file may be untracked or binary."), this);
    m_noBlame->setObjectName("noBlameData");
    m_pages->addWidget(m_noBlame);
    m_blame = new BlameView(this);
    m_pages->addWidget(m_blame);
    m_noHistory = new ContentUnavailableView(QStringLiteral("No Commit History"), QStringLiteral("clock"),
                                             QStringLiteral("No commits have modified this file yet."), this);
    m_noHistory->setObjectName("noCommitHistory");
    m_pages->addWidget(m_noHistory);
    m_history = paintedRowList("fileHistoryList", m_historyModel, this);
    // The list may measure one row and use that size for the rest. This holds because the
    // delegate's sizeHint ignores the index; a height that depended on the commit would need this
    // turned off.
    m_history->setUniformItemSizes(true);
    auto* delegate = new FileHistoryRowDelegate(m_historyModel, m_history);
    m_history->setItemDelegate(delegate);
    connect(delegate, &FileHistoryRowDelegate::jumpRequested, this, &FileHistoryBlameSheet::jumpTo);
    m_pages->addWidget(m_history);
    column->addLayout(m_pages, 1);

    // Qt calls slots in the order they were connected. These two data slots are connected before
    // showContent, so the view and the model are already filled when a page is chosen for the same
    // signal.
    connect(&m_store, &WorkspaceStore::inspectedBlameLinesChanged, this,
            [this] { m_blame->setLines(m_store.inspectedBlameLines(), m_filePath); });
    connect(&m_store, &WorkspaceStore::inspectedFileCommitsChanged, this, [this] {
        m_historyModel.setRecords(m_store.inspectedFileCommits());
        showHistoryCount();
    });
    // The loop variable needs one type, so a signal added to this list must have the same
    // signature as the others.
    for (const auto changed : {&WorkspaceStore::inspectedBlameLinesChanged, &WorkspaceStore::inspectedFileCommitsChanged,
                               &WorkspaceStore::inspectedFileTabChanged, &WorkspaceStore::isLoadingFileInspectorChanged})
        connect(&m_store, changed, this, &FileHistoryBlameSheet::showContent);
    // The signals tell only of later changes, so whatever the store already holds is taken over
    // once here.
    m_blame->setLines(m_store.inspectedBlameLines(), m_filePath);
    m_historyModel.setRecords(m_store.inspectedFileCommits());
    showHistoryCount();
    showContent();
}

// Rewrites both tab titles with the current number of commits: 12 commits give "File History
// (12)", none give "File History (0)".
void FileHistoryBlameSheet::showHistoryCount() {
    m_tabs->setTitles({tabName(0), QStringLiteral("File History (%1)").arg(m_store.inspectedFileCommits().size())});
}

// Chooses the visible page from the store's state alone, so it can be called at any time. Loading
// is tested first, so that lists still empty during a load do not show as "No Blame Data" or "No
// Commit History".
void FileHistoryBlameSheet::showContent() {
    const int tab = m_store.inspectedFileTab();
    m_tabs->setCurrentIndex(tab == 0 ? 0 : 1);
    if (m_store.isLoadingFileInspector()) {
        m_loadingLabel->setText(QStringLiteral("Loading %1\u2026").arg(tabName(tab)));
        m_pages->setCurrentWidget(m_loadingPage);
    } else if (tab == 0) {
        // The two pages are pointers to different classes, and the conditional operator needs a
        // common type, hence the cast to QWidget.
        m_pages->setCurrentWidget(m_store.inspectedBlameLines().isEmpty() ? static_cast<QWidget*>(m_noBlame) : m_blame);
    } else {
        m_pages->setCurrentWidget(m_store.inspectedFileCommits().isEmpty() ? static_cast<QWidget*>(m_noHistory)
                                                                           : m_history);
    }
}

void FileHistoryBlameSheet::jumpTo(const Commit& commit) {
    m_store.jumpToCommit(commit.sha);
    reject();
}
