/*
 * Builds the review pane and carries data between its host and its widgets. The setters keep what
 * the host hands in and pass it on to the list model, the canvas and the popover; a change of
 * files or of the loading flag ends in showContent, which picks the loading, empty or split page.
 * With files present, showContent goes on to showSelectedFile, which brings list row, badge, name
 * and canvas in line with m_selectedFilePath. A click in the list takes the same path through
 * selectFile. Posts leave through the callbacks, and their answer decides whether the text is put
 * back.
 */
#include "UI/Review/PRInlineReviewView.h"

#include "UI/DesignSystem/CompactButton.h"
#include "UI/DesignSystem/ContentUnavailableView.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/FileStatusBadge.h"
#include "UI/DesignSystem/PlainLabels.h"
#include "UI/DesignSystem/ProgressSpinner.h"
#include "UI/Review/ReviewDiffAnchors.h"
#include "UI/Review/ReviewDiffCanvas.h"
#include "UI/Review/ReviewFileListModel.h"
#include "UI/Review/ReviewFileRowDelegate.h"
#include "UI/Review/ReviewHeaderBadges.h"
#include "UI/Review/ReviewVerdictPopover.h"
#include "UI/Sheets/ElidedLabel.h"
#include "UI/Sheets/SheetStyle.h"
#include "UI/Support/SettingsNotifier.h"
#include "UI/Support/WhenFinished.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QSettings>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <numeric>

namespace {

// Keeps the order of the files, so two lists with the same names in another order compare as
// different.
QStringList filenamesOf(const QList<PRChangedFile>& files) {
    QStringList names;
    names.reserve(files.size());
    for (const PRChangedFile& file : files) names << file.filename;
    return names;
}

// A bar on the control background, faint, as the diff column's file header.
class FileHeaderBar final : public QWidget {
public:
    explicit FileHeaderBar(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // Read from the palette at each paint, so a change of colour scheme needs no extra
        // handling. At 60 percent opacity the parent's background shows through.
        QColor fill = palette().color(QPalette::Button);
        fill.setAlphaF(0.6);
        painter.fillRect(rect(), fill);
    }
};

}  // namespace

// The order matters: buildDiffColumn creates m_canvas, which the connections and readFontSize
// further down use without a null check. The closing updateHeader and showContent give the pane a
// valid first state, "0 files changed" on the empty page, before the host has called a setter.
PRInlineReviewView::PRInlineReviewView(Callbacks callbacks, QWidget* parent)
    : QWidget(parent), m_callbacks(std::move(callbacks)) {
    setObjectName("PRInlineReviewView");
    // With `this` as context the connection ends with the pane, which the shared notifier may
    // outlive.
    connect(&SettingsNotifier::shared(), &SettingsNotifier::changed, this, [this](const QString& key) {
        if (key == QLatin1String(fontSizeKey)) readFontSize();
    });
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    column->addWidget(horizontalDivider(this));

    m_content = new QStackedWidget(this);
    m_loadingPage = new QWidget(m_content);
    m_loadingPage->setObjectName("reviewLoading");
    auto* loading = new QVBoxLayout(m_loadingPage);
    loading->addStretch(1);
    auto* spinner = new ProgressSpinner(18, m_loadingPage);
    loading->addWidget(spinner, 0, Qt::AlignHCenter);
    QLabel* loadingText = SheetStyle::secondaryLabel(QStringLiteral("Loading changed files and review threads…"), 12,
                                                     m_loadingPage);
    loadingText->setTextFormat(Qt::PlainText);
    loading->addWidget(loadingText, 0, Qt::AlignHCenter);
    loading->addStretch(1);
    m_content->addWidget(m_loadingPage);

    m_noFiles = new ContentUnavailableView(QStringLiteral("No Changed Files"), QStringLiteral("doc.text"),
                                           QStringLiteral("No diff files were returned for this pull/merge request."),
                                           m_content);
    m_noFiles->setObjectName("reviewNoChangedFiles");
    m_content->addWidget(m_noFiles);

    auto* split = new QSplitter(Qt::Horizontal, m_content);
    split->setObjectName("reviewSplit");
    // Neither column can be dragged down to nothing; the minimum widths set in the build functions
    // hold. Extra width goes to the diff, since only the second column has a stretch factor.
    split->setChildrenCollapsible(false);
    split->addWidget(buildFileColumn());
    split->addWidget(buildDiffColumn());
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    // A proportion more than a fixed size: the splitter scales both numbers to the width it really
    // has.
    split->setSizes({240, 800});
    m_split = split;
    m_content->addWidget(m_split);
    column->addWidget(m_content, 1);

    m_popover = new ReviewVerdictPopover(this);
    connect(m_popover, &ReviewVerdictPopover::submitRequested, this, &PRInlineReviewView::submitReview);
    connect(m_canvas, &ReviewDiffCanvas::postLineComment, this, &PRInlineReviewView::postLineComment);

    readFontSize();
    updateHeader();
    showContent();
}

// Creates the labels and buttons that updateHeader and setLoading change later. The popover does
// not exist yet when this runs, so the "Finish Review" handler reads m_popover only when clicked.
QWidget* PRInlineReviewView::buildHeader() {
    auto* bar = new QWidget(this);
    bar->setObjectName("reviewHeaderBar");
    bar->setAutoFillBackground(true);
    bar->setBackgroundRole(QPalette::Window);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(14, 8, 14, 8);
    row->setSpacing(10);
    m_fileCount = plainTextLabel({}, DesignFonts::system(12, QFont::DemiBold), "reviewFileCount", bar);
    row->addWidget(m_fileCount);
    m_totals = new ReviewTotalsBadge(bar);
    row->addWidget(m_totals);
    m_commentCount = new ReviewCommentCountBadge(bar);
    row->addWidget(m_commentCount);
    row->addStretch(1);
    m_refresh = new CompactButton({}, CompactButton::Look::bordered, CompactButton::Size::small, bar);
    m_refresh->setObjectName("reviewRefreshButton");
    m_refresh->setSymbol(QStringLiteral("arrow.clockwise"));
    m_refresh->setToolTip(QStringLiteral("Refresh Files & Comments"));
    m_refresh->setAccessibleName(QStringLiteral("Refresh Files & Comments"));
    connect(m_refresh, &QPushButton::clicked, this, [this] {
        // The host may leave a callback empty, and calling an empty std::function would throw.
        if (m_callbacks.onRefresh) m_callbacks.onRefresh();
    });
    row->addWidget(m_refresh);
    m_finishReview = new CompactButton(QStringLiteral("Finish Review"), CompactButton::Look::prominent,
                                       CompactButton::Size::small, bar);
    m_finishReview->setObjectName("reviewFinishButton");
    m_finishReview->setSymbol(QStringLiteral("checkmark.bubble.fill"));
    connect(m_finishReview, &QPushButton::clicked, this, [this] {
        // The button works as a toggle: a second click closes the popover again.
        if (m_popover->isVisible())
            m_popover->hide();
        else
            m_popover->popUpBelow(m_finishReview);
    });
    row->addWidget(m_finishReview);
    return bar;
}

// Builds the list with its model and delegate. The delegate holds a reference to the model, so the
// model must be there first and live as long as the delegate paints.
QWidget* PRInlineReviewView::buildFileColumn() {
    m_fileModel = new ReviewFileListModel(this);
    m_fileList = new QListView(this);
    m_fileList->setObjectName("reviewFileList");
    m_fileList->setModel(m_fileModel);
    m_fileList->setItemDelegate(new ReviewFileRowDelegate(*m_fileModel, m_fileList));
    m_fileList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_fileList->setFrameShape(QFrame::NoFrame);
    m_fileList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Rows may differ in height, so the view has to ask the delegate for the size of each one.
    m_fileList->setUniformItemSizes(false);
    m_fileList->setMinimumWidth(200);
    m_fileList->setMaximumWidth(320);
    m_fileList->setSpacing(0);
    m_fileList->setContentsMargins(0, 6, 0, 6);
    // setModel installs a new selection model, so this connection has to come after it; another
    // setModel call would leave it attached to the old one.
    connect(m_fileList->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        // An invalid index means that no row is current any more. It is ignored, so the remembered
        // path stays for showSelectedFile.
        if (current.isValid()) selectFile(m_fileModel->fileAt(current.row()).filename);
    });
    return m_fileList;
}

// Builds the file header above two stacked pages, the "No Text Patch" notice and the canvas.
// showSelectedFile chooses between them for each file.
QWidget* PRInlineReviewView::buildDiffColumn() {
    auto* diffColumn = new QWidget(this);
    diffColumn->setMinimumWidth(420);
    auto* column = new QVBoxLayout(diffColumn);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new FileHeaderBar(diffColumn);
    header->setObjectName("reviewFileHeader");
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(12, 7, 12, 7);
    row->setSpacing(8);
    // The status is only a starting value; showSelectedFile sets the real one.
    m_fileBadge = new FileStatusBadge(FileStatus::modified, false, header);
    row->addWidget(m_fileBadge);
    // Eliding in the middle keeps both the top folder and the file name of a long path readable.
    m_fileName = new ElidedLabel(Qt::ElideMiddle, header);
    m_fileName->setObjectName("reviewFileName");
    m_fileName->setFont(DesignFonts::monospaced(12.5, QFont::DemiBold));
    row->addWidget(m_fileName, 1);
    QLabel* hint = SheetStyle::secondaryLabel(QStringLiteral("Hover any line and click + to add an inline review comment"),
                                              10, header);
    hint->setObjectName("reviewFileHint");
    hint->setTextFormat(Qt::PlainText);
    hint->setForegroundRole(QPalette::PlaceholderText);
    row->addWidget(hint);
    column->addWidget(header);
    column->addWidget(horizontalDivider(diffColumn));

    m_diffPages = new QStackedWidget(diffColumn);
    m_noTextPatch = new ContentUnavailableView(QStringLiteral("No Text Patch"), QStringLiteral("doc.text"),
                                               QStringLiteral("Binary file, mode change, or large diff omitted by server."),
                                               m_diffPages);
    m_noTextPatch->setObjectName("reviewNoTextPatch");
    m_diffPages->addWidget(m_noTextPatch);
    m_canvas = new ReviewDiffCanvas(m_diffPages);
    m_diffPages->addWidget(m_canvas);
    column->addWidget(m_diffPages, 1);
    return diffColumn;
}

void PRInlineReviewView::readFontSize() {
    // A stored value that is not a number converts to 0, so the check below turns it, like a
    // negative size, into 12.
    const double size = QSettings().value(fontSizeKey, 12.0).toDouble();
    m_canvas->setFontSize(size > 0 ? size : 12.0);
}

void PRInlineReviewView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Reads the size again, so a value that was stored without a notification also takes effect
    // once the pane is shown.
    readFontSize();
}

// Takes a new list and settles the selection before anything is drawn. If "b.cpp" was selected and
// the new list is "a.cpp", "b.cpp", it stays selected; if "b.cpp" is gone, "a.cpp" takes over. An
// empty list that replaces a filled one clears the selection, so the next request starts at its
// first file.
void PRInlineReviewView::setFiles(const QList<PRChangedFile>& files) {
    // Compared before m_files is overwritten, as the old names are gone afterwards.
    const bool namesChanged = filenamesOf(files) != filenamesOf(m_files);
    m_files = files;
    // Only for the first list, and only when no path was chosen beforehand. A path set through
    // selectFile before the files arrived goes to the other branch, which keeps it if it is
    // listed.
    if (!m_hasFiles && !m_selectedFilePath && !files.isEmpty()) m_selectedFilePath = files.first().filename;
    else if (namesChanged) m_selectedFilePath = ReviewDiffAnchors::selectionAfterFilesChange(filenamesOf(files), m_selectedFilePath);
    m_hasFiles = true;
    // No files (another request is on its way): whatever was being written belongs to the one before.
    if (files.isEmpty()) m_canvas->setFile(PRChangedFile{});
    // The model needs the new files before showContent runs, because showSelectedFile asks it for
    // the row of the selected name.
    m_fileModel->setFiles(files);
    updateHeader();
    showContent();
}

// Model and canvas both receive the whole list, not just the comments of the selected file. The
// header counts them all too, including those without a line.
void PRInlineReviewView::setComments(const QList<PRReviewComment>& comments) {
    m_comments = comments;
    m_fileModel->setComments(comments);
    m_canvas->setComments(comments);
    updateHeader();
}

// Files already listed stay visible during a refresh, since the loading page appears only while
// the list is empty. With files present, showContent also hands the selected file to the canvas
// once more.
void PRInlineReviewView::setLoading(bool isLoading) {
    m_isLoading = isLoading;
    m_refresh->setEnabled(!isLoading);
    showContent();
}

// One flag covers line comments and the review verdict: canvas and popover are both told,
// whichever of the two is being sent.
void PRInlineReviewView::setSubmitting(bool isSubmitting) {
    m_isSubmitting = isSubmitting;
    m_canvas->setSubmitting(isSubmitting);
    m_popover->setSubmitting(isSubmitting);
}

// Returning early for the path already selected keeps the canvas from being given the same file
// again. The name is not checked against the list here; showSelectedFile resolves it.
void PRInlineReviewView::selectFile(const QString& filename) {
    if (m_selectedFilePath == filename) return;
    m_selectedFilePath = filename;
    showSelectedFile();
}

void PRInlineReviewView::updateHeader() {
    const auto count = m_files.size();
    // Gives "0 files changed", "1 file changed" and "2 files changed".
    m_fileCount->setText(QString::number(count) + (count == 1 ? QStringLiteral(" file") : QStringLiteral(" files")) +
                         QStringLiteral(" changed"));
    const int additions = std::accumulate(m_files.cbegin(), m_files.cend(), 0,
                                          [](int sum, const PRChangedFile& file) { return sum + file.additions; });
    const int deletions = std::accumulate(m_files.cbegin(), m_files.cend(), 0,
                                          [](int sum, const PRChangedFile& file) { return sum + file.deletions; });
    m_totals->setTotals(additions, deletions);
    m_commentCount->setCount(int(m_comments.size()));
    m_commentCount->setVisible(!m_comments.isEmpty());
}

void PRInlineReviewView::showContent() {
    if (m_files.isEmpty()) {
        // The cast gives both branches of the conditional one pointer type, as the two page
        // classes differ.
        m_content->setCurrentWidget(m_isLoading ? m_loadingPage : static_cast<QWidget*>(m_noFiles));
        return;
    }
    m_content->setCurrentWidget(m_split);
    showSelectedFile();
}

// Makes the widgets match the selected path, falling back to the first file when the path is
// absent or not listed. It does nothing for an empty list.
void PRInlineReviewView::showSelectedFile() {
    const auto file = ReviewDiffAnchors::selectedFile(m_files, m_selectedFilePath);
    if (!file) return;
    const int row = m_fileModel->rowOf(file->filename);
    const QModelIndex index = m_fileModel->index(row);
    if (m_fileList->currentIndex() != index) {
        // Without the blocker, currentChanged would call selectFile from inside this update. The
        // blocked signals do not reach the view either, so its viewport has to be repainted by
        // hand to show the new highlight.
        const QSignalBlocker blocker(m_fileList->selectionModel());
        m_fileList->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        m_fileList->viewport()->update();
    }
    m_fileBadge->setStatus(file->mappedFileStatus());
    m_fileName->setFullText(file->filename);
    m_canvas->setFile(*file);
    // Asked only after setFile, since the hunks are those of the file the canvas now holds. No
    // hunks means there is no text to show.
    m_diffPages->setCurrentWidget(m_canvas->hunks().isEmpty() ? static_cast<QWidget*>(m_noTextPatch) : m_canvas);
}

// Sends a comment or reply through the host and waits for the answer without blocking. The lambda
// captures copies, because the references passed in may no longer be valid when the answer comes.
void PRInlineReviewView::postLineComment(const QString& path, int line, const QString& side, const QString& body,
                                         const std::optional<PRReviewComment>& replyTarget) {
    if (!m_callbacks.onPostLineComment) return;
    whenFinished(this, m_callbacks.onPostLineComment(path, line, side, body, replyTarget),
                 [this, path, line, side, body, replyTarget](bool posted) {
                     if (posted || m_canvas->composingLineKey()) return;
                     // Not sent: the text goes back where it was written, when that file is still listed.
                     if (m_fileModel->rowOf(path) < 0) return;
                     // The file must be on the canvas before its composer can be reopened, and the
                     // user may have moved to another file while the post was running.
                     selectFile(path);
                     m_canvas->restoreComposer(side, line, body, replyTarget);
                 });
}

// Hands the verdict to the host. The body is captured by value, as it is needed after this call
// has returned; nothing is left to do here when the host answers true.
void PRInlineReviewView::submitReview(PRReviewVerdict verdict, const QString& body) {
    if (!m_callbacks.onSubmitReview) return;
    whenFinished(this, m_callbacks.onSubmitReview(verdict, body), [this, body](bool submitted) {
        // Not sent: the body waits in the popover, unless a new one was begun meanwhile.
        if (!submitted && m_popover->reviewBodyDraft().isEmpty()) m_popover->setReviewBodyDraft(body);
    });
}
