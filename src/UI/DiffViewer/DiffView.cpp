/*
 * Shows one file's change under a header, switching between the hunk canvas, an image comparison,
 * a rich text preview and pages that say why there is nothing to draw. A new file comes in through
 * setFile, which resets or keeps the view state, feeds the canvas and calls update; update
 * refreshes the header and banner and leaves the choice of page to updateContent. Store signals
 * about loaded texts, images and running reads go straight to updateContent. The line selection is
 * shared with the canvas, so the header's button acts on the lines picked there.
 */
#include "UI/DiffViewer/DiffView.h"

#include "Core/Models/ReviewStackModels.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/ContentUnavailableView.h"
#include "UI/DesignSystem/PlainLabels.h"
#include "UI/DesignSystem/ProgressSpinner.h"
#include "UI/DiffViewer/ConflictBannerView.h"
#include "UI/DiffViewer/DiffHeaderView.h"
#include "UI/DiffViewer/DiffHunkCanvas.h"
#include "UI/DiffViewer/PreviewWork.h"
#include "UI/DiffViewer/RichDiffPreviewView.h"
#include "UI/DiffViewer/VisualImageDiffView.h"
#include "UI/Sheets/SheetStyle.h"
#include "UI/Support/SettingsNotifier.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSettings>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <utility>

namespace {

// Lines and hunks are staged from the working copy's diff, except a conflicted file's: nothing of it can
// be staged line by line, and the banner's actions resolve it.
bool offersLineStaging(const FileChange& file, bool allowsStagingActions) {
    return allowsStagingActions && file.status != FileStatus::conflicted;
}

// What the content area shows while the file's hunks are being read: a spinner beside a line of text,
// centred on the text background.
QWidget* diffLoadingPage(QWidget* parent) {
    auto* page = new QWidget(parent);
    page->setObjectName("diffLoading");
    page->setBackgroundRole(QPalette::Base);
    page->setAutoFillBackground(true);
    auto* row = new QHBoxLayout(page);
    row->setSpacing(8);
    row->addStretch();
    row->addWidget(new ProgressSpinner(16, page));
    row->addWidget(SheetStyle::secondaryLabel(QStringLiteral("Loading diff\u2026"), 12, page));
    row->addStretch();
    return page;
}

// What is left out of a diff too large to read whole, in plain words.
QString cutDiffNote(qsizetype shownHunks) {
    // For 1 hunk this reads "only its first 1 hunk is shown, and only it can be"; for 3, "only its
    // first 3 hunks are shown, and only they can be".
    return QStringLiteral("This diff is too large to show whole: only its first %1 %2 shown, and only %3 can be "
                          "staged or discarded line by line.")
        .arg(shownHunks)
        .arg(shownHunks == 1 ? QStringLiteral("hunk is") : QStringLiteral("hunks are"))
        .arg(shownHunks == 1 ? QStringLiteral("it") : QStringLiteral("they"));
}

}  // namespace

// The canvas takes m_selection by reference, so that object has to stay the same one for the
// canvas's whole life; a new file empties it instead of replacing it.
DiffView::DiffView(WorkspaceStore& store, const std::optional<FileChange>& file, DiffSource source, QWidget* parent)
    : QWidget(parent),
      m_store(store),
      m_file(file),
      m_source(source),
      m_pages(new QStackedWidget(this)),
      m_noFile(new ContentUnavailableView("Select a File to Inspect", "doc.text.magnifyingglass",
                                          "Choose a modified file from the list to view syntax-highlighted diffs, "
                                          "visual image comparisons, and stage individual hunks.",
                                          m_pages)),
      m_column(new QWidget(m_pages)),
      m_header(new DiffHeaderView(store, m_column)),
      m_banner(new ConflictBannerView(store, m_column)),
      m_bannerDivider(horizontalDivider(m_column)),
      m_cutNote(SheetStyle::secondaryLabel(QString(), 12, m_column)),
      m_cutNoteDivider(horizontalDivider(m_column)),
      m_content(new QStackedWidget(m_column)),
      m_noTextualDiff(new ContentUnavailableView("No Textual Diff", "doc.text",
                                                 "This file has no text diff hunks to display.", m_content)),
      m_loading(diffLoadingPage(m_content)),
      m_canvas(new DiffHunkCanvas(store, m_selection, m_content)) {
    setObjectName("DiffView");
    m_noFile->setObjectName("diffNoFile");
    m_noTextualDiff->setObjectName("diffNoTextualDiff");
    auto* column = new QVBoxLayout(m_column);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_header);
    column->addWidget(horizontalDivider(m_column));
    column->addWidget(m_banner);
    column->addWidget(m_bannerDivider);
    m_cutNote->setObjectName("diffCutNote");
    m_cutNote->setWordWrap(true);
    m_cutNote->setContentsMargins(12, 6, 12, 6);
    column->addWidget(m_cutNote);
    column->addWidget(m_cutNoteDivider);
    // The stretch factor gives the content all the height that the header, banner and note leave
    // over.
    column->addWidget(m_content, 1);
    m_content->setObjectName("diffContent");
    // These three pages exist from the start. The image, preview and too-large pages are added by
    // updateContent the first time each is needed.
    m_content->addWidget(m_noTextualDiff);
    m_content->addWidget(m_loading);
    m_content->addWidget(m_canvas);
    m_pages->addWidget(m_noFile);
    m_pages->addWidget(m_column);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);

    connect(m_header, &DiffHeaderView::svgShowsCodeChanged, this, &DiffView::setSvgShowsCode);
    connect(m_header, &DiffHeaderView::richPreviewChanged, this, &DiffView::setShowRichPreview);
    connect(m_header, &DiffHeaderView::selectedLinesActionRequested, this, &DiffView::runSelectedLinesAction);
    // This is the view's own update, which rebuilds the header's state from the selection, not
    // QWidget's repaint slot.
    connect(m_canvas, &DiffHunkCanvas::selectionChanged, this, &DiffView::update);
    connect(&m_store, &WorkspaceStore::diffLayoutModeChanged, this,
            [this] { m_canvas->setLayoutMode(m_store.diffLayoutMode()); });
    // Whitespace and context settings alter the hunks themselves, so the diff has to be read
    // again; redrawing m_file would not be enough.
    connect(&m_store, &WorkspaceStore::ignoreWhitespaceChanged, this, &DiffView::reloadShownDiff);
    connect(&m_store, &WorkspaceStore::diffContextLinesChanged, this, &DiffView::reloadShownDiff);
    // The rich texts are read only while the preview is on; otherwise turning it on loads them.
    connect(&m_store, &WorkspaceStore::selectedCommitIDChanged, this, [this] {
        if (m_showRichPreview) loadRichTexts();
    });
    // Each view reads its own source's texts and images, kept apart from every other view's.
    for (const auto signal : {&WorkspaceStore::imageDiffsChanged, &WorkspaceStore::richDiffTextsChanged})
        connect(&m_store, signal, this, &DiffView::updateContent);
    connect(&m_store, &WorkspaceStore::diffReadsUnderWayChanged, this, &DiffView::updateContent);

    // Changes to other settings are ignored, so they do not touch the canvas.
    connect(&SettingsNotifier::shared(), &SettingsNotifier::changed, this, [this](const QString& key) {
        if (key == QLatin1String(fontSizeKey) || key == QLatin1String(wordHighlightKey)) readSettings();
    });

    // The signal connected above reports later changes only, so the current mode is passed once by
    // hand. Mode and font are set before the file is handed over.
    m_canvas->setLayoutMode(m_store.diffLayoutMode());
    readSettings();
    if (m_file) m_canvas->setFile(*m_file, offersLineStaging(*m_file, allowsStagingActions()));
    update();
}

void DiffView::readSettings() {
    const QSettings settings;
    const double fontSize = settings.value(fontSizeKey, 12.0).toDouble();
    // A value outside 6 to 48 falls back to 12 and is not clamped: 72 gives 12, not 48. Text that
    // is no number reads as 0 and so gives 12 as well.
    m_fontSize = fontSize >= 6 && fontSize <= 48 ? fontSize : 12.0;
    m_wordHighlight = settings.value(wordHighlightKey, true).toBool();
    m_canvas->setDisplaySettings(m_fontSize, m_wordHighlight);
}

// Takes a new file, a new version of the same file, or none. The old path and the comparison with
// the old version must be taken before the exchange below, which overwrites m_file.
void DiffView::setFile(const std::optional<FileChange>& file) {
    const std::optional<QString> oldPath = m_file ? std::optional(m_file->path) : std::nullopt;
    const std::optional<QString> newPath = file ? std::optional(file->path) : std::nullopt;
    const bool isNewVersion = file != m_file;
    // The file shown before may hold tens of thousands of lines.
    freeOffMainThread(std::exchange(m_file, file));
    // Only another path resets the view. The same path read again keeps the selection, the SVG
    // choice and the preview, so a refresh does not throw the user out of what they were looking
    // at. Going from a file to none, or back, counts as another path.
    if (oldPath != newPath) {
        m_selection.reset();
        m_svgShowsCode = false;
        m_showRichPreview = false;
        readSettings();
    }
    // Without a file the canvas keeps its old content, which stays out of sight because update
    // shows the page for no file.
    if (m_file) m_canvas->setFile(*m_file, offersLineStaging(*m_file, allowsStagingActions()));
    update();
    // The same path in another stash, commit or comparison, or the working file read again: the texts
    // loaded for the old version are not this one's.
    if (m_showRichPreview && isNewVersion) loadRichTexts();
}

// A binary image is always shown as an image; an SVG only until its code is asked for. Without a
// file this is false, so callers need no check of their own.
bool DiffView::showsVisualImage() const {
    return m_file && (m_file->isBinaryImage || (m_file->isSVG() && !m_svgShowsCode));
}

// Brings everything in line with m_file, the view flags and the selection. It loads nothing
// itself, so callers that need rich texts ask for them separately.
void DiffView::update() {
    if (!m_file) {
        m_pages->setCurrentWidget(m_noFile);
        return;
    }
    m_pages->setCurrentWidget(m_column);
    m_header->show(*m_file, allowsStagingActions(), showsVisualImage(), m_svgShowsCode, m_showRichPreview,
                   m_selection.selectedLineIDs());
    // A conflicted file seen where staging is not allowed gets no banner.
    const bool conflicted = m_file->status == FileStatus::conflicted && allowsStagingActions();
    m_banner->setFile(*m_file);
    m_banner->setVisible(conflicted);
    m_bannerDivider->setVisible(conflicted);
    updateContent();
}

// Picks the content page by the first condition that holds: image, rich preview, cut diff without
// hunks, no hunks, then the canvas. The order matters, since an SVG or a previewed file may well
// have hunks too and would otherwise end up on the canvas.
void DiffView::updateContent() {
    // Store signals arrive here directly, also while no file is shown.
    if (!m_file) return;
    // A cut diff with some hunks gets this note above the content; one with no hunks gets a page
    // of its own further down.
    const bool showsCutHunks = m_file->isDiffCut && !m_file->hunks.isEmpty();
    m_cutNote->setText(showsCutHunks ? cutDiffNote(m_file->hunks.size()) : QString());
    m_cutNote->setVisible(showsCutHunks);
    m_cutNoteDivider->setVisible(showsCutHunks);
    const RichDiffKind kind = RichDiffKind::detect(m_file->fileName());
    // The store is asked only when an image is to be shown. Without a result the image page still
    // appears, with neither side set.
    const auto images = showsVisualImage() ? m_store.shownImageDiff(m_source, m_file->path) : std::nullopt;
    // The flag alone is not enough: a file name of no previewable kind falls through to the hunks
    // even with the preview on.
    const bool previewsText = m_showRichPreview && kind.kind() != RichDiffKind::Kind::none;
    // Texts the store loaded for another repository, path or selection never reach the preview.
    const auto texts = previewsText ? m_store.shownRichDiffTexts(m_source, m_file->path) : std::nullopt;
    if (images && images->isTooLarge) {
        // Its bytes were never read: an image past the preview bound would only exhaust memory.
        showTooLarge(m_imageTooLarge, "diffImageTooLarge", "Image Too Large to Preview", "photo",
                     "This image is larger than the preview reads. Open it in another application to compare it.");
    } else if (showsVisualImage()) {
        // Made once and then reused for later files, which only replace its images.
        if (!m_imageView) {
            m_imageView = new VisualImageDiffView(m_content);
            m_content->addWidget(m_imageView);
        }
        m_imageView->setImages(*m_file, images ? images->before : std::nullopt, images ? images->after : std::nullopt);
        m_content->setCurrentWidget(m_imageView);
    } else if (texts && texts->isTooLarge) {
        // A version past the bound was never read, so no preview can show the change.
        showTooLarge(m_textTooLarge, "diffTextTooLarge", "Too Large to Preview", "doc",
                     "A version is larger than the preview reads. Switch the preview off to see the diff.");
    } else if (previewsText) {
        if (!m_richView) {
            m_richView = new RichDiffPreviewView(m_content);
            m_content->addWidget(m_richView);
        }
        // Until texts are there the preview gets two empty strings; richDiffTextsChanged brings
        // this method round again to fill them in.
        m_richView->setContent(kind, texts ? texts->before : QString(), texts ? texts->after : QString());
        m_content->setCurrentWidget(m_richView);
    } else if (m_file->hunks.isEmpty() && m_file->isDiffCut) {
        // Not one whole hunk fits the bound (one line of many megabytes, say).
        showTooLarge(m_diffTooLarge, "diffTooLarge", "Diff Too Large to Show", "doc.text",
                     "This file's diff is larger than the viewer reads. Stage or discard the file as a whole.");
    } else if (m_file->hunks.isEmpty()) {
        // Until its hunks are read, a file is not known to have none.
        m_content->setCurrentWidget(m_store.isLoadingDiff(m_file->id) ? m_loading : m_noTextualDiff);
    } else {
        m_content->setCurrentWidget(m_canvas);
    }
}

// `page` is a reference to the caller's member pointer, so the page made here is kept for next
// time. The name and wording count only on that first call, so each member must be used with one
// fixed message.
void DiffView::showTooLarge(ContentUnavailableView*& page, const char* objectName, const QString& title,
                            const QString& symbol, const QString& description) {
    if (!page) {
        page = new ContentUnavailableView(title, symbol, description, m_content);
        page->setObjectName(objectName);
        m_content->addWidget(page);
    }
    m_content->setCurrentWidget(page);
}

void DiffView::setSvgShowsCode(bool showsCode) {
    // An unchanged value stops here, sparing a needless refresh.
    if (showsCode == m_svgShowsCode) return;
    m_svgShowsCode = showsCode;
    update();
}

void DiffView::setShowRichPreview(bool on) {
    if (on == m_showRichPreview) return;
    m_showRichPreview = on;
    // removeWidget takes the view out of the stack without deleting it. deleteLater destroys it
    // once control is back in the event loop, and the null pointer makes updateContent build a new
    // one at the next showing.
    if (!on && m_richView) {
        // Each showing starts with the preview's filters and toggles off.
        m_content->removeWidget(m_richView);
        m_richView->deleteLater();
        m_richView = nullptr;
    }
    // The page switches first and the texts are requested after, so the preview is already in
    // place when they arrive.
    update();
    if (on) loadRichTexts();
}

// Does nothing without a file. The source goes along with the file, as the store keeps texts for
// each source apart.
void DiffView::loadRichTexts() {
    if (m_file) m_store.loadRichDiffTexts(*m_file, m_source);
}

// m_file is left as it is here; only the store is asked to read again.
void DiffView::reloadShownDiff() { m_store.reloadShownFileDiff(m_source); }

// Runs the header's button for the picked lines. The button is worked out afresh from the current
// file and selection, so the action fits what is selected now, and nothing happens if no picked
// line belongs to the file any more.
void DiffView::runSelectedLinesAction() {
    if (!m_file) return;
    const auto button = DiffStagingActions::selectedLinesButton(*m_file, m_selection.selectedLineIDs());
    if (!button) return;
    // The ids leave the selection before the store is called, so the header no longer offers lines
    // that are being handled. With a mixed selection only the acted-on ids go: after staging the
    // unstaged lines, the staged ones stay picked and the button turns to unstaging.
    m_selection.remove(button->lineIDs);
    update();
    // DiffLineSelection sends no signals, so the canvas has to be told to repaint without the
    // removed marks.
    m_canvas->viewport()->update();
    // selectedLinesButton gives only stageLines or unstageLines, so the other branch is always
    // unstaging.
    if (button->action == DiffStagingActions::Action::stageLines) {
        m_store.stageSelectedLines(m_file->id, button->lineIDs);
    } else {
        m_store.unstageSelectedLines(m_file->id, button->lineIDs);
    }
}
