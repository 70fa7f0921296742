/*
 * Shows the store's CI runs, jobs and job log side by side in a dialog and turns clicks into store
 * calls. The constructor builds the header and the three panes, connects the store's change
 * signals, then calls the show methods once for the state that already exists. A choice of run or
 * job travels to the store, and the store's signals bring the result back through showRuns,
 * showJobs and showLog. The line filter stays inside the dialog, between the text field and the
 * log model.
 */
#include "UI/CIInspector/CIPipelineInspectorSheet.h"

#include "Core/State/WorkspaceStore.h"
#include "UI/CIInspector/CIJobRowDelegate.h"
#include "UI/CIInspector/CILogLines.h"
#include "UI/CIInspector/CILogRowDelegate.h"
#include "UI/CIInspector/CIRunRowDelegate.h"
#include "UI/DesignSystem/ButtonSymbol.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/PaletteStyleSheet.h"
#include "UI/DesignSystem/PlainLabels.h"
#include "UI/DesignSystem/ProgressSpinner.h"
#include "UI/DesignSystem/ScreenFit.h"
#include "UI/RefSheets/TintedPanel.h"
#include "UI/Sheets/ElidedLabel.h"
#include "UI/Sheets/SheetStyle.h"
#include "UI/Sheets/ToolSheetFrame.h"
#include "UI/Sheets/SymbolView.h"
#include "UI/Support/ClipboardCopy.h"
#include "UI/DesignSystem/ForegroundStyle.h"

#include <QAction>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QIcon>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSplitter>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A list pane of the split view, `minimum` to `maximum` wide: its caption over a divider, then the column
// the caller fills.
QVBoxLayout* paneColumn(QWidget* pane, const char* objectName, const QString& caption, int minimum, int maximum) {
    // The pane owns the layout, so the caller must fill the returned column and must not give the
    // pane a second layout.
    pane->setObjectName(objectName);
    pane->setMinimumWidth(minimum);
    pane->setMaximumWidth(maximum);
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QLabel* label = SheetStyle::secondaryLabel(caption, 11, pane, QFont::DemiBold);
    label->setContentsMargins(10, 6, 10, 6);
    column->addWidget(label);
    column->addWidget(horizontalDivider(pane));
    return column;
}

// The list doesn't own its model, which must therefore be set up before and stay with the dialog.
// Sideways scrolling is off because the rows are fitted to the pane's width.
QListView* rowList(const char* objectName, QAbstractItemModel& model, QWidget* parent) {
    auto* list = new QListView(parent);
    list->setObjectName(objectName);
    list->setModel(&model);
    list->setFrameShape(QFrame::NoFrame);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    return list;
}

// Equal stretches above and below keep the content in the vertical middle. The layout moves
// `content` under the new page, so a stacked layout must be switched to the returned page, not to
// the content itself.
QWidget* centred(QWidget* content, QWidget* parent) {
    auto* page = new QWidget(parent);
    auto* column = new QVBoxLayout(page);
    column->addStretch(1);
    column->addWidget(content, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return page;
}

QPushButton* headerButton(const QString& title, QStringView symbol, const char* objectName, QWidget* parent) {
    auto* button = new QPushButton(title, parent);
    button->setObjectName(objectName);
    // Push buttons in a dialog are auto-default unless told otherwise, and Return typed in the
    // filter field could then press one of them.
    button->setAutoDefault(false);
    // The colour is given as a function of the palette rather than as a fixed value, so it can be
    // worked out again for another palette.
    keepButtonSymbol(*button, symbol.toString(), QSizeF(12, 12),
                     [](const QPalette& palette) { return palette.color(QPalette::ButtonText); });
    button->setFont(DesignFonts::system(11.5));
    return button;
}

// Selects the row of the record with `id` in `list`, or none, without a signal reaching the store.
template <typename Record>
void showSelection(QListView& list, const RecordListModel<Record>& model, const std::optional<qint64>& id) {
    // Without the blocker, setting the current row would emit currentChanged, and the handlers of
    // the panes would send the store the very choice it has just reported. It holds until the
    // function returns, on the early returns too.
    const QSignalBlocker blocker(list.selectionModel());
    // Clearing comes first, so a missing id, or an id that no record has, leaves no row selected.
    list.selectionModel()->clearSelection();
    if (!id) return;
    const auto& records = model.records();
    const auto found = std::find_if(records.cbegin(), records.cend(), [&](const Record& record) { return record.id == *id; });
    if (found == records.cend()) return;
    // The distance from the first record is the row: a match on the third record gives row 2. This
    // relies on the model keeping one row for each record, in the same order.
    const QModelIndex index = model.index(int(found - records.cbegin()));
    list.selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    list.scrollTo(index);
}

}  // namespace

// The order matters: the header buttons and panes must exist before the show methods run, since
// those use the member pointers set here without checking them.
CIPipelineInspectorSheet::CIPipelineInspectorSheet(WorkspaceStore& store, QWidget* parent)
    : QDialog(parent), m_store(store) {
    setObjectName("ciPipelineInspectorSheet");
    setWindowTitle(QStringLiteral("CI Pipelines & Live Logs"));
    ScreenFit::sizeRange(*this, QSize(980, 620), QSize(1120, 720));
    setSizeGripEnabled(true);
    setWindowModality(Qt::WindowModal);
    // The title is set from the run on show.
    const ToolSheetFrame::Header header =
        ToolSheetFrame::header(QStringLiteral("gearshape.2.fill"), QString(),
                               QStringLiteral("Live workflow runs, job steps, and raw execution logs."), this);
    header.row->setContentsMargins(14, 14, 14, 14);
    m_title = header.title;
    m_rerunFailedButton = headerButton(QStringLiteral("Re-run Failed"), u"arrow.clockwise", "rerunFailedButton", this);
    m_rerunAllButton = headerButton(QStringLiteral("Re-run All"), u"play.fill", "rerunAllButton", this);
    m_browserButton = headerButton({}, u"safari", "openRunInBrowserButton", this);
    m_browserButton->setToolTip(QStringLiteral("Open Run in Browser"));
    // The argument separates the two re-run buttons: true for failed jobs, false for the whole
    // run. The store works out which run is meant from its own selection.
    connect(m_rerunFailedButton, &QPushButton::clicked, this, [this] { m_store.rerunSelectedCIRun(true); });
    connect(m_rerunAllButton, &QPushButton::clicked, this, [this] { m_store.rerunSelectedCIRun(false); });
    connect(m_browserButton, &QPushButton::clicked, this, &CIPipelineInspectorSheet::openRunPage);
    for (QPushButton* button : {m_rerunFailedButton, m_rerunAllButton, m_browserButton})
        header.row->addWidget(button);

    auto* panes = new QSplitter(Qt::Horizontal, this);
    panes->setObjectName("ciPanes");
    panes->setChildrenCollapsible(false);
    panes->setHandleWidth(1);
    panes->addWidget(buildRunsPane());
    panes->addWidget(buildJobsPane());
    panes->addWidget(buildLogPane());
    // Index 2 is the log pane. As the one pane with a stretch factor it takes the extra width when
    // the dialog grows, while the two lists keep theirs.
    panes->setStretchFactor(2, 1);
    // The widths add up to 230 + 245 + 645 = 1120, the width of the larger size given to ScreenFit
    // above. The panes' minimums, 200 + 210 + 460 = 870, fit in the smaller width of 980.
    panes->setSizes({230, 245, 645});
    ToolSheetFrame::assemble(*this, header.strip, panes, ToolSheetFrame::footer(*this, QStringLiteral("Done")));

    connect(&m_store, &WorkspaceStore::ciInspectorTitleChanged, this, &CIPipelineInspectorSheet::showTitle);
    // The loading flag is listed here and again for the jobs, because both panes choose their page
    // by it. The signals in one such list must have the same signature, or the loop variable has
    // no single type.
    for (auto signal : {&WorkspaceStore::ciPipelineRunsChanged, &WorkspaceStore::selectedCIRunIDChanged,
                        &WorkspaceStore::isLoadingCIChanged})
        connect(&m_store, signal, this, &CIPipelineInspectorSheet::showRuns);
    for (auto signal : {&WorkspaceStore::ciJobsChanged, &WorkspaceStore::selectedCIJobIDChanged,
                        &WorkspaceStore::isLoadingCIChanged})
        connect(&m_store, signal, this, &CIPipelineInspectorSheet::showJobs);
    for (auto signal : {&WorkspaceStore::ciJobLogTextChanged, &WorkspaceStore::isLoadingCILogChanged})
        connect(&m_store, signal, this, &CIPipelineInspectorSheet::showLog);
    // The signals report later changes only, so what the store already holds is shown by these
    // direct calls.
    showTitle();
    showRuns();
    showJobs();
    showLog();
}

// The pages are added in a fixed order, spinner 0, list 1, message 2, and showRuns selects the
// message by its number. A page inserted before it would shift that number.
QWidget* CIPipelineInspectorSheet::buildRunsPane() {
    auto* pane = new QWidget(this);
    QVBoxLayout* column = paneColumn(pane, "runsPane", QStringLiteral("Runs / Pipelines"), 200, 280);
    m_runPages = new QStackedLayout;
    // This holds the centring page around the spinner, which is what setCurrentWidget needs.
    m_runSpinner = centred(new ProgressSpinner(18, pane), pane);
    m_runPages->addWidget(m_runSpinner);
    m_runList = rowList("runList", m_runs, pane);
    m_runList->setItemDelegate(new CIRunRowDelegate(m_runs, m_runList));
    // The view may measure one row and use that size for the rest, which holds because
    // CIRunRowDelegate returns the same size for every row.
    m_runList->setUniformItemSizes(true);
    // The current row changes by mouse and by keyboard alike, so both reach the store. An invalid
    // index means that no row is current any more, for instance after a model reset, and is not
    // passed on as a choice.
    connect(m_runList->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& index) {
        if (index.isValid()) m_store.selectCIRun(m_runs.record(index.row()));
    });
    m_runPages->addWidget(m_runList);
    m_noRuns = SheetStyle::secondaryLabel(QStringLiteral("No runs found"), 12, pane);
    m_noRuns->setObjectName("noRunsLabel");
    m_runPages->addWidget(centred(m_noRuns, pane));
    column->addLayout(m_runPages, 1);
    return pane;
}

// Page 0 is the list and page 1 the message, whose text showJobs fills in. That method selects the
// message by its number, so the order of the two must stay.
QWidget* CIPipelineInspectorSheet::buildJobsPane() {
    auto* pane = new QWidget(this);
    QVBoxLayout* column = paneColumn(pane, "jobsPane", QStringLiteral("Jobs"), 210, 300);
    m_jobPages = new QStackedLayout;
    m_jobList = rowList("jobList", m_jobs, pane);
    m_jobList->setItemDelegate(new CIJobRowDelegate(m_jobs, m_jobList));
    // The run is looked up when a job is chosen, not when the handler is connected, so the
    // provider belongs to the run selected at that moment.
    connect(m_jobList->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& index) {
        const auto run = selectedRun();
        // A job is asked for with its run's provider; without a selected run the choice is ignored.
        if (index.isValid() && run) m_store.selectCIJob(m_jobs.record(index.row()), run->provider);
    });
    m_jobPages->addWidget(m_jobList);
    m_jobMessage = SheetStyle::secondaryLabel({}, 12, pane);
    m_jobMessage->setObjectName("jobsMessage");
    m_jobPages->addWidget(centred(m_jobMessage, pane));
    column->addLayout(m_jobPages, 1);
    return pane;
}

// Builds the tool row first and the log pages below it. The spinner page is added first and is
// therefore the one shown until showLog picks a page.
QWidget* CIPipelineInspectorSheet::buildLogPane() {
    auto* pane = new QWidget(this);
    pane->setObjectName("logPane");
    pane->setMinimumWidth(460);
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* tools = new TintedPanel(0, [](const QPalette& palette) { return palette.color(QPalette::Window); }, pane);
    auto* row = new QHBoxLayout(tools);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(8);
    row->addWidget(new SymbolView(QStringLiteral("magnifyingglass"), 11,
                                  [](const QPalette& palette) { return ForegroundStyle::secondary(palette); }, tools));
    m_filter = new QLineEdit(tools);
    m_filter->setObjectName("logFilterField");
    m_filter->setPlaceholderText(QStringLiteral("Filter log output (e.g. error, FAIL)…"));
    m_filter->setFrame(false);
    m_filter->setFont(DesignFonts::system(11.5));
    setPaletteFollowingStyleSheet(*m_filter, QStringLiteral("background: transparent"));
    // The field's text is the one source of the filter: typing and setText both emit textChanged,
    // and so both reach the model here.
    connect(m_filter, &QLineEdit::textChanged, this, [this](const QString& text) { m_log.setFilter(text); });
    row->addWidget(m_filter, 1);
    auto* errorsOnly = new QPushButton(QStringLiteral("Errors Only"), tools);
    errorsOnly->setObjectName("errorsOnlyButton");
    errorsOnly->setAutoDefault(false);
    errorsOnly->setFont(DesignFonts::system(10.5));
    // Errors Only rewrites the text of the field instead of calling the model, so the user sees
    // the filter that is in force and can edit it.
    connect(errorsOnly, &QPushButton::clicked, this,
            [this] { m_filter->setText(CILogLines::toggledErrorsOnly(m_filter->text())); });
    row->addWidget(errorsOnly);
    m_copyButton = new QPushButton(QStringLiteral("Copy Log"), tools);
    m_copyButton->setObjectName("copyLogButton");
    m_copyButton->setAutoDefault(false);
    m_copyButton->setFont(DesignFonts::system(10.5));
    connect(m_copyButton, &QPushButton::clicked, this, &CIPipelineInspectorSheet::copyLog);
    row->addWidget(m_copyButton);
    column->addWidget(tools);
    column->addWidget(horizontalDivider(pane));

    m_logPages = new QStackedLayout;
    auto* waiting = new QWidget(pane);
    auto* waitingColumn = new QVBoxLayout(waiting);
    waitingColumn->addStretch(1);
    waitingColumn->addWidget(new ProgressSpinner(18, waiting), 0, Qt::AlignHCenter);
    waitingColumn->addWidget(SheetStyle::secondaryLabel(QStringLiteral("Fetching job log…"), 12, waiting), 0, Qt::AlignHCenter);
    waitingColumn->addStretch(1);
    m_logSpinner = waiting;
    m_logPages->addWidget(m_logSpinner);

    m_logList = new QListView(pane);
    m_logList->setObjectName("logList");
    m_logList->setModel(&m_log);
    m_logList->setItemDelegate(new CILogRowDelegate(m_log, m_logList));
    // Uniform sizes spare the view from measuring each line of a long log. They rely on the
    // delegate giving all rows the same height and width.
    m_logList->setUniformItemSizes(true);
    m_logList->setFrameShape(QFrame::NoFrame);
    m_logList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_logList->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_logList->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    QPalette logPalette = m_logList->palette();
    // The Window role takes the Base colour, so parts of the list drawn with either role look the
    // same.
    logPalette.setColor(QPalette::Window, logPalette.color(QPalette::Base));
    m_logList->setPalette(logPalette);
    // Lines are chosen whole: the copy shortcut takes the selected lines, in log order.
    auto* copyLines = new QAction(m_logList);
    copyLines->setShortcut(QKeySequence::Copy);
    // The shortcut acts only while the list itself has the focus. With a wider context it would
    // compete with copying text in the filter field.
    copyLines->setShortcutContext(Qt::WidgetShortcut);
    connect(copyLines, &QAction::triggered, this, [this] {
        QModelIndexList rows = m_logList->selectionModel()->selectedRows();
        std::sort(rows.begin(), rows.end());
        QStringList lines;
        for (const QModelIndex& index : rows) lines.append(m_log.line(index.row()).toString());
        // With nothing selected the clipboard keeps its content instead of being emptied.
        if (!lines.isEmpty()) QGuiApplication::clipboard()->setText(lines.join(u'\n'));
    });
    m_logList->addAction(copyLines);
    m_logPages->addWidget(m_logList);
    column->addLayout(m_logPages, 1);
    return pane;
}

std::optional<QUrl> CIPipelineInspectorSheet::runPage(const CIPipelineRunInfo& run) {
    if (!run.htmlURL) return std::nullopt;
    const QUrl url(*run.htmlURL, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || (url.scheme() != u"https" && url.scheme() != u"http"))
        return std::nullopt;
    return url;
}

// Searches the store's runs, not the list model, and returns a copy. The result is empty when no
// id is selected and also when the selected id is not among the loaded runs, so callers must test
// it.
std::optional<CIPipelineRunInfo> CIPipelineInspectorSheet::selectedRun() const {
    const auto id = m_store.selectedCIRunID();
    if (!id) return std::nullopt;
    for (const CIPipelineRunInfo& run : m_store.ciPipelineRuns())
        if (run.id == *id) return run;
    return std::nullopt;
}

void CIPipelineInspectorSheet::showTitle() { m_title->setFullText(m_store.ciInspectorTitle()); }

void CIPipelineInspectorSheet::showRuns() {
    // The model is refilled only when the records differ. A change of the selection or of the
    // loading flag alone then leaves the rows in place. The selection follows afterwards, because
    // it is searched for in the model's records.
    if (m_runs.records() != m_store.ciPipelineRuns()) m_runs.setRecords(m_store.ciPipelineRuns());
    showSelection(*m_runList, m_runs, m_store.selectedCIRunID());
    // The spinner needs both conditions: loading and no rows. A reload while runs are listed keeps
    // the list in view. With no rows and no loading the message page, index 2, is shown.
    if (m_store.isLoadingCI() && m_runs.records().isEmpty())
        m_runPages->setCurrentWidget(m_runSpinner);
    else if (!m_runs.records().isEmpty())
        m_runPages->setCurrentWidget(m_runList);
    else
        m_runPages->setCurrentIndex(2);
    // The buttons depend on the selected run and on its record, and both kinds of change arrive
    // through this method.
    showHeaderControls();
}

void CIPipelineInspectorSheet::showJobs() {
    // Same order as for the runs: records first, if they differ, then the selection within them.
    if (m_jobs.records() != m_store.ciJobs()) m_jobs.setRecords(m_store.ciJobs());
    showSelection(*m_jobList, m_jobs, m_store.selectedCIJobID());
    if (!m_jobs.records().isEmpty()) {
        m_jobPages->setCurrentWidget(m_jobList);
    } else {
        // With no jobs to list, the loading flag alone decides the text.
        m_jobMessage->setText(m_store.isLoadingCI() ? QStringLiteral("Loading jobs…") : QStringLiteral("Select a run"));
        m_jobPages->setCurrentIndex(1);
    }
}

void CIPipelineInspectorSheet::showLog() {
    // The model gets the whole text and applies the filter itself, so the text in the filter field
    // doesn't matter here.
    m_log.setLog(m_store.ciJobLogText());
    m_copyButton->setEnabled(!m_store.ciJobLogText().isEmpty());
    m_logPages->setCurrentWidget(m_store.isLoadingCILog() ? m_logSpinner : static_cast<QWidget*>(m_logList));
}

// Any selected run can be re-run, but the browser button also needs an address that runPage
// accepts.
void CIPipelineInspectorSheet::showHeaderControls() {
    const auto run = selectedRun();
    m_rerunFailedButton->setVisible(run.has_value());
    m_rerunAllButton->setVisible(run.has_value());
    m_browserButton->setVisible(run && runPage(*run));
}

// The address is worked out again at the click, so a run that has gone or lost its page since the
// button was shown ends here quietly. A refusal by the desktop to open it is reported as a toast.
void CIPipelineInspectorSheet::openRunPage() {
    const auto run = selectedRun();
    const auto page = run ? runPage(*run) : std::nullopt;
    if (!page) return;
    if (!QDesktopServices::openUrl(*page)) {
        m_store.showToast(QStringLiteral("Could not open ") + page->toDisplayString() + QStringLiteral(" in the browser"),
                          QStringLiteral("exclamationmark.triangle.fill"), /*isError*/ true);
    }
}

// Takes the store's full text, not the shown lines, so an active filter doesn't shorten the copy.
// Selected lines are copied by the list's own shortcut.
void CIPipelineInspectorSheet::copyLog() {
    copyToClipboard(m_store, m_store.ciJobLogText(), QStringLiteral("Copied job log to clipboard"),
                    QStringLiteral("doc.on.doc"));
}
