/*
 * Lays out one file's unified diff as a stack of rows and handles painting and the mouse on it.
 * setFile parses the patch into hunks; relayout then combines hunks, comment threads, font
 * metrics, viewport width and the open composer into m_rows, which painting, hit testing and the
 * rectangle queries all read. A change to any of those inputs therefore has to end in relayout.
 * Row tops are content coordinates, so the scroll bar's value is subtracted for the viewport and
 * added to mouse positions. Inside, a line is a LineRef; callers use string keys, which end with
 * the next parse. A finished comment leaves through the postLineComment signal, and
 * restoreComposer can put its text back.
 */
#include "UI/Review/ReviewDiffCanvas.h"

#include "Core/GitEngine/GitParsers+Diff.h"
#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/DiffSyntaxHighlighter.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/RowText.h"
#include "UI/DesignSystem/ShapePainting.h"
#include "UI/DesignSystem/SymbolPixmap.h"
#include "UI/DesignSystem/TextContrast.h"
#include "UI/DiffViewer/HighlightedTextPainter.h"
#include "UI/Review/ReviewBoxMetrics.h"
#include "UI/Review/ReviewCommentComposer.h"
#include "UI/Sheets/SheetStyle.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

using Kind = DiffLine::Kind;

constexpr int hunkHeaderHeight = 25;  // 5 above and below the range, and the divider under it
// The thread box is stepped through in threadHeight, commentAt and paintThread with these same
// heights. A change to the steps in one of them must be made in the other two, or text, clicks and
// row height drift apart.
constexpr int commentHeaderHeight = 16;
constexpr int replyRowHeight = 20;
constexpr int threadSpacing = 8;

const QString commentButtonHelp = QStringLiteral("Add inline review comment on this line");

// bodyHeight measures with this font and paintThread draws with it; the two must agree, or a
// wrapped body outgrows the height reserved for it.
QFont bodyFont() { return DesignFonts::system(12); }
QFont authorFont() { return DesignFonts::system(11.5, QFont::DemiBold); }
QFont lineLabelFont() { return DesignFonts::monospaced(10); }
QFont replyFont() { return DesignFonts::system(11, QFont::Medium); }

// Width in character cells, the unit of wrapping and of the painted selection. A tab is a flat
// four cells wherever it stands, not a jump to the next tab stop: "a", tab, "b" gives 1 + 4 + 1 =
// 6. Every other UTF-16 unit counts as one.
int columnsOf(QStringView text) {
    int columns = 0;
    for (const QChar character : text) columns += character == u'\t' ? 4 : 1;
    return columns;
}

QColor accent(const QPalette& palette) { return StandardColors::accent(palette); }

}  // namespace

ReviewDiffCanvas::ReviewDiffCanvas(QWidget* parent) : QAbstractScrollArea(parent) {
    setObjectName("reviewDiffCanvas");
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The wrap width comes from the viewport's width. A bar that came and went with the content
    // height would change that width and so the wrapping that produced the height.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Without tracking, move events arrive only while a button is held, and the comment button
    // would not appear on hover.
    viewport()->setMouseTracking(true);
    viewport()->setCursor(Qt::IBeamCursor);
    setFocusPolicy(Qt::ClickFocus);
    // paintLine gives context lines a transparent tint, so this base fill is what shows behind
    // them.
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    // The composer must exist before setFontSize below, whose relayout reaches placeComposer and
    // uses it. As a child of the viewport it is positioned in viewport coordinates.
    m_composer = new ReviewCommentComposer(viewport());
    m_composer->hide();
    connect(m_composer, &ReviewCommentComposer::cancelRequested, this, &ReviewDiffCanvas::cancelComposer);
    connect(m_composer, &ReviewCommentComposer::postRequested, this, &ReviewDiffCanvas::postComposer);
    setFontSize(12);
}

void ReviewDiffCanvas::setFile(const PRChangedFile& file) {
    // Compared before m_file is overwritten. With an unchanged name and patch the new file is
    // still stored, but the rows, line identities and scroll position stay. m_hasFile makes the
    // first call parse even when the file equals a default-constructed one.
    const bool samePatch = m_hasFile && file.filename == m_file.filename && file.patch == m_file.patch;
    m_file = file;
    m_hasFile = true;
    if (samePatch) return;
    parse();
}

void ReviewDiffCanvas::parse() {
    m_hunks = GitParsers::parseUnifiedDiff(m_file.patch.toUtf8(), /*isStaged*/ false);
    m_language = detectSyntaxLanguage(m_file.fileNameOnly());
    m_lineColumns.clear();
    m_hunkFirstLine.clear();
    for (const DiffHunk& hunk : m_hunks) {
        m_hunkFirstLine.append(int(m_lineColumns.size()));
        for (const DiffLine& line : hunk.lines) m_lineColumns.append(columnsOf(line.content));
    }
    // The identities changed: nothing from before points at a row any more.
    m_hovered.reset();
    clearSelection();
    // Not closeComposer(), which would empty the draft as well; here the text stays in the hidden
    // widget.
    if (m_composing) {
        m_composing.reset();
        m_composer->hide();
    }
    // The index is bound to the file name as well as to the comments, so it is rebuilt here as in
    // setComments, and before relayout, which looks up a thread for every line.
    m_threads = ReviewDiffAnchors::ThreadIndex(m_comments, m_file.filename);
    relayout();
    verticalScrollBar()->setValue(0);
}

// The patch is not parsed again, so line identities hold, and with them the hover, the selection
// and an open composer. Rows below a changed thread only move.
void ReviewDiffCanvas::setComments(const QList<PRReviewComment>& comments) {
    if (comments == m_comments) return;
    m_comments = comments;
    m_threads = ReviewDiffAnchors::ThreadIndex(m_comments, m_file.filename);
    relayout();
}

// Takes the metrics of the code font, on which row height and wrapping rest, and lays out again.
// Line numbers are 1.5 points smaller but at least 10: size 12 gives 10.5, size 11 gives 10.
// Cached comment heights stay valid, because comment bodies have a fixed font size.
void ReviewDiffCanvas::setFontSize(qreal fontSize) {
    m_fontSize = fontSize;
    m_codeFont = DesignFonts::monospaced(fontSize);
    m_numberFont = DesignFonts::monospaced(std::max(fontSize - 1.5, 10.0));
    m_markerFont = DesignFonts::monospaced(fontSize, QFont::Bold);
    const QFontMetricsF metrics(m_codeFont);
    m_textHeight = int(std::ceil(metrics.height()));
    // At least 1, because codeColumnsPerRow divides by it.
    m_charWidth = std::max<qreal>(1, metrics.horizontalAdvance(u' '));
    relayout();
}

void ReviewDiffCanvas::setSubmitting(bool isSubmitting) { m_composer->setSubmitting(isSubmitting); }

// Cells that fit between codeLeft and an 8 pixel margin at the right. With codeLeft at 116, a
// viewport of 824 and cells 7 wide, (824 - 116 - 8) / 7 = 100. The floor of 1 keeps relayout from
// dividing by zero in a very narrow viewport.
int ReviewDiffCanvas::codeColumnsPerRow() const {
    const int available = viewport()->width() - codeLeft - 8;
    return std::max(1, int(available / m_charWidth));
}

// The inside of the thread box less 18, the 12 pixel icon and 6 pixel gap by which paintThread
// indents the body. The floor of 40 keeps a usable wrap width when the viewport is narrow or not
// yet sized.
int ReviewDiffCanvas::bodyWidth() const {
    return std::max(40, viewport()->width() - ReviewBoxMetrics::leadingInset - ReviewBoxMetrics::trailingInset -
                            2 * ReviewBoxMetrics::padding - 18);
}

// Height of the wrapped body at the current width, cached because layout, painting and commentAt
// all ask for it. The key holds the body too, so an edited comment is measured anew under the same
// id; the separator keeps id and text from running together. The width is not in the key, which is
// why resizeEvent empties the cache.
int ReviewDiffCanvas::bodyHeight(const PRReviewComment& comment) const {
    const QString key = comment.id + QChar(0x1f) + comment.body;
    if (const auto found = m_bodyHeights.constFind(key); found != m_bodyHeights.cend()) return *found;
    const QFontMetrics metrics(bodyFont());
    // The rectangle is made 1 << 20 pixels tall so that width alone decides the wrapping.
    const int height = metrics.boundingRect(QRect(0, 0, bodyWidth(), 1 << 20), Qt::TextWordWrap, comment.body).height();
    m_bodyHeights.insert(key, height);
    return height;
}

// Full row height of a thread, outer insets included. Two comments with bodies 15 high take 20 for
// the reply row, 2 * (16 + 4 + 15) = 70 for the comments, 1 for the divider and 3 * 8 = 24 for the
// gaps: 115 plus insets and padding. Expects at least one comment; relayout adds no row for an
// empty thread.
int ReviewDiffCanvas::threadHeight(const QList<PRReviewComment>& thread) const {
    int height = 2 * ReviewBoxMetrics::verticalInset + 2 * ReviewBoxMetrics::padding + replyRowHeight;
    for (const PRReviewComment& comment : thread) height += commentHeaderHeight + 4 + bodyHeight(comment);
    // n comments, n - 1 dividers and the reply row make 2n items, with 2n - 1 gaps between them.
    const int items = int(thread.size()) * 2;  // comments, the dividers between them and the reply row
    height += int(thread.size()) - 1 + (items - 1) * threadSpacing;
    return height;
}

// Only lower edges are tested, so a point in the padding above the first header counts as the
// first comment. `contentY` is in content coordinates, like the row's top.
std::optional<PRReviewComment> ReviewDiffCanvas::commentAt(const Row& threadRow, int contentY) const {
    // The same steps as paintThread takes down the box: each comment owns its header, its body and the
    // spacing and divider after it.
    int y = threadRow.top + ReviewBoxMetrics::verticalInset + ReviewBoxMetrics::padding;
    for (const PRReviewComment& comment : threadOf(threadRow.ref)) {
        y += commentHeaderHeight + 4 + bodyHeight(comment) + threadSpacing + 1 + threadSpacing;
        if (contentY < y) return comment;
    }
    return std::nullopt;
}

QList<PRReviewComment> ReviewDiffCanvas::threadOf(const LineRef& ref) const {
    const DiffLine& line = lineAt(ref);
    return m_threads.thread(ReviewDiffAnchors::side(line), ReviewDiffAnchors::anchorLine(line));
}

// Rebuilds m_rows from scratch. Each row begins where the one before ends, which gives rowAt the
// ascending, gapless tops it searches. Below a line come its thread and then the composer, so a
// reply is written under the comments it answers.
void ReviewDiffCanvas::relayout() {
    m_rows.clear();
    const int rowHeight = m_textHeight + 4;
    const int columnsPerRow = codeColumnsPerRow();
    int top = 0;
    for (int h = 0; h < m_hunks.size(); ++h) {
        m_rows.append({Row::Kind::hunkHeader, {h, -1}, top, hunkHeaderHeight});
        top += hunkHeaderHeight;
        const QList<DiffLine>& lines = m_hunks[h].lines;
        for (int i = 0; i < lines.size(); ++i) {
            const LineRef ref{h, i};
            const int columns = m_lineColumns[m_hunkFirstLine[h] + i];
            // Rounded up: 250 columns at 100 per row give (250 + 99) / 100 = 3 visual rows. An
            // empty line computes to 0 and is raised to 1 so that it still has a row to show and
            // click.
            const int wraps = std::max(1, (columns + columnsPerRow - 1) / columnsPerRow);
            m_rows.append({Row::Kind::line, ref, top, rowHeight * wraps});
            top += rowHeight * wraps;
            if (!m_threads.isEmpty()) {
                const QList<PRReviewComment> thread = threadOf(ref);
                if (!thread.isEmpty()) {
                    const int height = threadHeight(thread);
                    m_rows.append({Row::Kind::thread, ref, top, height});
                    top += height;
                }
            }
            // An unset m_composing equals no ref, so a closed composer adds no row.
            if (m_composing == ref) {
                const int height = ReviewCommentComposer::boxHeight() + 2 * ReviewBoxMetrics::verticalInset;
                m_rows.append({Row::Kind::composer, ref, top, height});
                top += height;
            }
        }
    }
    m_contentHeight = top;
    // Before placeComposer, since a shorter range can pull the scroll value back and the composer
    // is placed relative to that value.
    updateScrollRange();
    placeComposer();
    viewport()->update();
}

void ReviewDiffCanvas::updateScrollRange() {
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    bar->setSingleStep(m_textHeight + 4);
    bar->setRange(0, std::max(0, m_contentHeight - viewport()->height()));
}

// Puts the composer widget over the blank row reserved for it, or hides it when there is no such
// row. It has to run after each relayout and each scroll, because nothing else moves the widget
// with the content.
void ReviewDiffCanvas::placeComposer() {
    const int index = m_composing ? rowIndexOf(Row::Kind::composer, *m_composing) : -1;
    if (index < 0) {
        m_composer->hide();
        return;
    }
    const Row& row = m_rows[index];
    m_composer->setGeometry(ReviewBoxMetrics::leadingInset, row.top - verticalScrollBar()->value() + ReviewBoxMetrics::verticalInset,
                            viewport()->width() - ReviewBoxMetrics::leadingInset - ReviewBoxMetrics::trailingInset,
                            ReviewCommentComposer::boxHeight());
    m_composer->show();
}

// Finds the first row that starts below `contentY` and steps back one. With tops 0, 25 and 45, a y
// of 30 gives row 1 and a y of 45 gives row 2. Returns -1 above the first row, below the last and
// for an empty canvas, so callers must check before indexing.
int ReviewDiffCanvas::rowAt(int contentY) const {
    const auto after = std::upper_bound(m_rows.cbegin(), m_rows.cend(), contentY,
                                        [](int y, const Row& row) { return y < row.top; });
    if (after == m_rows.cbegin()) return -1;
    const int index = int(after - m_rows.cbegin()) - 1;
    return contentY < m_rows[index].top + m_rows[index].height ? index : -1;
}

int ReviewDiffCanvas::rowIndexOf(Row::Kind kind, const LineRef& ref) const {
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].kind == kind && m_rows[i].ref == ref) return i;
    return -1;
}

QString ReviewDiffCanvas::keyOf(const LineRef& ref) const { return ReviewDiffAnchors::lineKey(m_file.filename, lineAt(ref)); }

// Turns a caller's key back into a position, by a search through all lines. Splitting at the last
// '|' lets the file name contain that character itself.
std::optional<ReviewDiffCanvas::LineRef> ReviewDiffCanvas::lineRefOf(const QString& lineKey) const {
    // The key ends in the line's identity; a key of another parse or file matches nothing.
    const QStringView identity = QStringView(lineKey).mid(lineKey.lastIndexOf(u'|') + 1);
    if (!lineKey.startsWith(m_file.filename + u'|')) return std::nullopt;
    const QUuid id(identity);
    for (int h = 0; h < m_hunks.size(); ++h)
        for (int i = 0; i < m_hunks[h].lines.size(); ++i)
            if (m_hunks[h].lines[i].id == id) return LineRef{h, i};
    return std::nullopt;
}

std::optional<QString> ReviewDiffCanvas::hoveredLineKey() const {
    return m_hovered ? std::optional(keyOf(*m_hovered)) : std::nullopt;
}

std::optional<QString> ReviewDiffCanvas::composingLineKey() const {
    return m_composing ? std::optional(keyOf(*m_composing)) : std::nullopt;
}

QString ReviewDiffCanvas::inlineCommentDraft() const { return m_composer->draft(); }

QStringList ReviewDiffCanvas::lineKeys() const {
    QStringList keys;
    for (int h = 0; h < m_hunks.size(); ++h)
        for (int i = 0; i < m_hunks[h].lines.size(); ++i) keys << keyOf({h, i});
    return keys;
}

// Opens the composer under `ref`, moving it there if it was open elsewhere and replacing its text.
// m_composing is set before relayout, because relayout makes the composer's row and shows the
// widget; only then can the box be scrolled into view and focused.
void ReviewDiffCanvas::openComposer(const LineRef& ref, const std::optional<PRReviewComment>& replyTarget,
                                    const QString& draft) {
    m_composing = ref;
    m_replyTarget = replyTarget;
    m_composer->setTarget(ReviewDiffAnchors::anchorLine(lineAt(ref)).value_or(-1), replyTarget);
    m_composer->setDraft(draft);
    relayout();
    // Bring the box into view when it opened below the visible rows.
    const int index = rowIndexOf(Row::Kind::composer, ref);
    // The scroll range already includes the new row, so setValue is not cut short. A row at 900
    // with height 150 in a viewport of 600 scrolled to 400 ends at 1050, past the visible 1000,
    // and the bar moves to 450.
    if (index >= 0) {
        const Row& row = m_rows[index];
        QScrollBar* bar = verticalScrollBar();
        if (row.top + row.height > bar->value() + viewport()->height())
            bar->setValue(row.top + row.height - viewport()->height());
    }
    m_composer->focusEditor();
}

// Drops the target and the draft as well as the row, so a caller that still needs them must copy
// them first, as postComposer does.
void ReviewDiffCanvas::closeComposer() {
    m_composing.reset();
    m_replyTarget.reset();
    m_composer->setDraft({});
    relayout();
}

// Ignores keys that match no line and lines without an anchor line. A reply open under the same
// line also counts as "already there" and is closed.
void ReviewDiffCanvas::toggleComposer(const QString& lineKey) {
    const auto ref = lineRefOf(lineKey);
    if (!ref || !ReviewDiffAnchors::anchorLine(lineAt(*ref))) return;
    if (m_composing == ref) {
        closeComposer();
        return;
    }
    openComposer(*ref, std::nullopt, {});
}

// Starts with an empty draft even if the composer is already open, and does nothing when the line
// has no thread.
void ReviewDiffCanvas::replyToThread(const QString& lineKey) {
    const auto ref = lineRefOf(lineKey);
    if (!ref) return;
    const QList<PRReviewComment> thread = threadOf(*ref);
    if (thread.isEmpty()) return;
    openComposer(*ref, thread.first(), {});
}

void ReviewDiffCanvas::cancelComposer() { closeComposer(); }

// Blank text is refused, but what is sent is the draft untrimmed.
void ReviewDiffCanvas::postComposer() {
    if (!m_composing) return;
    const DiffLine& line = lineAt(*m_composing);
    const auto anchor = ReviewDiffAnchors::anchorLine(line);
    const QString draft = m_composer->draft();
    if (!anchor || draft.trimmed().isEmpty()) return;
    const QString side = ReviewDiffAnchors::side(line);
    // Target and draft are copied before closeComposer clears them. The signal goes out last, when
    // no composer is open, so that a receiver may call restoreComposer straight away; that call is
    // refused while one is open.
    const std::optional<PRReviewComment> target = m_replyTarget;
    closeComposer();
    emit postLineComment(m_file.filename, *anchor, side, draft, target);
}

bool ReviewDiffCanvas::restoreComposer(const QString& side, int line, const QString& draft,
                                       const std::optional<PRReviewComment>& replyTarget) {
    // An open composer may hold newer text, which openComposer would overwrite.
    if (m_composing) return false;
    for (int h = 0; h < m_hunks.size(); ++h) {
        for (int i = 0; i < m_hunks[h].lines.size(); ++i) {
            const DiffLine& candidate = m_hunks[h].lines[i];
            if (ReviewDiffAnchors::side(candidate) != side || ReviewDiffAnchors::anchorLine(candidate) != line) continue;
            openComposer({h, i}, replyTarget, draft);
            return true;
        }
    }
    return false;
}

QRect ReviewDiffCanvas::lineRowRect(const QString& lineKey) const {
    const auto ref = lineRefOf(lineKey);
    const int index = ref ? rowIndexOf(Row::Kind::line, *ref) : -1;
    if (index < 0) return {};
    return QRect(0, m_rows[index].top - verticalScrollBar()->value(), viewport()->width(), m_rows[index].height);
}

QRect ReviewDiffCanvas::threadRect(const QString& lineKey) const {
    const auto ref = lineRefOf(lineKey);
    const int index = ref ? rowIndexOf(Row::Kind::thread, *ref) : -1;
    if (index < 0) return {};
    return QRect(0, m_rows[index].top - verticalScrollBar()->value(), viewport()->width(), m_rows[index].height);
}

QRect ReviewDiffCanvas::replyButtonRect(const QString& lineKey) const {
    const QRect thread = threadRect(lineKey);
    return thread.isEmpty() ? QRect() : replyButtonRectIn(thread);
}

// Takes the full thread row and removes the insets itself. Painting and the click test share it,
// so the button reacts exactly where it is drawn. The width is padding 8, arrow 11, gap 4, the
// label and padding 8. The + 1 is there because QRect's right and bottom are inclusive: with right
// at 500 and a width of 70, the left edge is 431.
QRect ReviewDiffCanvas::replyButtonRectIn(const QRect& threadRect) const {
    const QFontMetrics metrics(replyFont());
    const int width = 8 + 11 + 4 + metrics.horizontalAdvance(QStringLiteral("Reply")) + 8;
    const int right = threadRect.right() - ReviewBoxMetrics::trailingInset - ReviewBoxMetrics::padding;
    const int bottom = threadRect.bottom() - ReviewBoxMetrics::verticalInset - ReviewBoxMetrics::padding;
    return QRect(right - width + 1, bottom - replyRowHeight + 1, width, replyRowHeight);
}

// --- Events ---

void ReviewDiffCanvas::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // Heights were measured at the old width and must go before relayout asks for them again.
    m_bodyHeights.clear();
    relayout();
}

// The viewport's pixels are not shifted; the composer is moved and everything is repainted at the
// new offset.
void ReviewDiffCanvas::scrollContentsBy(int, int) {
    placeComposer();
    viewport()->update();
}

void ReviewDiffCanvas::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    // Colours are looked up while painting and do not affect row sizes, so a repaint is enough.
    if (event->type() == QEvent::PaletteChange) viewport()->update();
}

void ReviewDiffCanvas::setHovered(const std::optional<LineRef>& ref) {
    // Mouse moves within one line end here, without a repaint for each of them.
    if (ref == m_hovered) return;
    m_hovered = ref;
    viewport()->update();
}

void ReviewDiffCanvas::mouseMoveEvent(QMouseEvent* event) {
    if (m_isSelecting) {
        // Over a thread or header the selection keeps its last end on code.
        if (const auto position = codePositionAt(event->position().toPoint()); position && *position != m_selectionHead) {
            m_selectionHead = *position;
            viewport()->update();
        }
    }
    const int index = rowAt(int(event->position().y()) + verticalScrollBar()->value());
    // Threads, headers and the composer's row clear the hover, so the comment button disappears
    // there.
    if (index >= 0 && m_rows[index].kind == Row::Kind::line)
        setHovered(m_rows[index].ref);
    else
        setHovered(std::nullopt);
    QAbstractScrollArea::mouseMoveEvent(event);
}

void ReviewDiffCanvas::leaveEvent(QEvent* event) {
    setHovered(std::nullopt);
    QAbstractScrollArea::leaveEvent(event);
}

// Buttons are tested before the code, and a click on one leaves the selection alone. Any other
// left press on a row clears it and, where the point maps to code, starts a new one with both ends
// equal, which counts as no selection until the mouse is dragged.
void ReviewDiffCanvas::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    const int index = rowAt(point.y() + verticalScrollBar()->value());
    if (event->button() != Qt::LeftButton || index < 0) return QAbstractScrollArea::mousePressEvent(event);
    const Row& row = m_rows[index];
    // The button works only on the hovered line with an anchor, the same condition under which
    // paintLine draws it.
    if (row.kind == Row::Kind::line && point.x() < commentButtonWidth && m_hovered == row.ref &&
        ReviewDiffAnchors::anchorLine(lineAt(row.ref))) {
        // The toggle can rebuild m_rows, which leaves `row` dangling. The key is made beforehand,
        // and the return ensures `row` is not touched again.
        toggleComposer(keyOf(row.ref));
        return;
    }
    if (row.kind == Row::Kind::thread) {
        const QRect rect(0, row.top - verticalScrollBar()->value(), viewport()->width(), row.height);
        if (replyButtonRectIn(rect).contains(point)) {
            replyToThread(keyOf(row.ref));
            return;
        }
    }
    clearSelection();
    if (const auto position = codePositionAt(point)) {
        m_selectionAnchor = m_selectionHead = *position;
        m_isSelecting = true;
        return;
    }
    QAbstractScrollArea::mousePressEvent(event);
}

// Tooltips belong to just the button column of lines that can be commented on; elsewhere an open
// one is hidden. Other events must go on to the base class, which passes them to the paint and
// mouse handlers.
bool ReviewDiffCanvas::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int index = rowAt(help->pos().y() + verticalScrollBar()->value());
        if (index >= 0 && m_rows[index].kind == Row::Kind::line && help->pos().x() < commentButtonWidth &&
            ReviewDiffAnchors::anchorLine(lineAt(m_rows[index].ref))) {
            QToolTip::showText(help->globalPos(), commentButtonHelp, viewport());
            return true;
        }
        QToolTip::hideText();
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

// --- Painting ---

void ReviewDiffCanvas::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const int scroll = verticalScrollBar()->value();
    const QRect exposed = event->rect();
    // The max keeps a result of -1 from being used as an index. Rows are in ascending order, so
    // the loop can stop at the first one that starts below the exposed area.
    int index = std::max(0, rowAt(exposed.top() + scroll));
    for (; index < m_rows.size(); ++index) {
        const Row& row = m_rows[index];
        if (row.top - scroll > exposed.bottom()) break;
        const QRect rect(0, row.top - scroll, viewport()->width(), row.height);
        switch (row.kind) {
        case Row::Kind::hunkHeader: paintHunkHeader(painter, m_hunks[row.ref.hunk], rect); break;
        case Row::Kind::line: paintLine(painter, row.ref, rect, exposed); break;
        case Row::Kind::thread: paintThread(painter, row.ref, rect); break;
        case Row::Kind::composer: break;  // the composer widget stands there
        }
    }
}

// The lowest pixel row is the divider and the rest is the band. The context symbol gets what the
// range leaves over: with a width of 400 and a range of 150 it starts at 12 + 150 + 8 = 170 and
// has 399 - 12 - 170 = 217 pixels. Under 12 pixels it is left out.
void ReviewDiffCanvas::paintHunkHeader(QPainter& painter, const DiffHunk& hunk, const QRect& rect) const {
    const QPalette& palette = this->palette();
    const QRect band = rect.adjusted(0, 0, 0, -1);
    painter.fillRect(band, KelvoTheme::diffHunkHeaderBackground(palette));
    painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), SheetStyle::separator(palette));
    const QFont rangeFont = DesignFonts::monospaced(11, QFont::DemiBold);
    const qreal rangeWidth = QFontMetricsF(rangeFont).horizontalAdvance(hunk.header);
    painter.setFont(rangeFont);
    painter.setPen(ForegroundStyle::signal(accent(palette), palette, KelvoTheme::diffHunkHeaderBackground(palette)));
    painter.drawText(QRectF(band.left() + 12, band.top(), rangeWidth + 1, band.height()), Qt::AlignVCenter | Qt::AlignLeft,
                     hunk.header);
    if (hunk.contextSymbol.isEmpty()) return;
    const QFont symbolFont = DesignFonts::monospaced(11);
    const qreal left = band.left() + 12 + rangeWidth + 8;
    const qreal available = band.right() - 12 - left;
    if (available < 12) return;
    painter.setFont(symbolFont);
    painter.setPen(ForegroundStyle::secondary(palette));
    painter.drawText(QRectF(left, band.top(), available, band.height()), Qt::AlignVCenter | Qt::AlignLeft,
                     RowText::elided(hunk.contextSymbol, QFontMetricsF(symbolFont), Qt::ElideRight, available));
}

// Paints tint, comment button, numbers and marker, then the selection, then the code, so that the
// selection lies over the tint and under the text. Button, numbers and marker appear on the first
// visual row alone; `rect` covers all the wrapped rows.
void ReviewDiffCanvas::paintLine(QPainter& painter, const LineRef& ref, const QRect& rect, const QRect& exposed) const {
    const QPalette& palette = this->palette();
    const DiffLine& line = lineAt(ref);
    const QColor tint = line.kind == Kind::addition   ? KelvoTheme::diffAddBackground(palette)
                        : line.kind == Kind::deletion ? KelvoTheme::diffDeleteBackground(palette)
                                                      : QColor(Qt::transparent);
    painter.fillRect(rect, tint);
    const int rowHeight = m_textHeight + 4;
    const QRect firstRow(rect.left(), rect.top(), rect.width(), rowHeight);

    if (m_hovered == ref && ReviewDiffAnchors::anchorLine(line)) {
        const QPixmap plus = symbolPixmap(u"plus.circle.fill", QSizeF(12, 12), accent(palette), devicePixelRatioF());
        const QRectF cell(firstRow.left(), firstRow.top(), commentButtonWidth, firstRow.height());
        painter.drawPixmap(QPointF(cell.center().x() - 6, cell.center().y() - 6), plus);
    }

    painter.setFont(m_numberFont);
    painter.setPen(ForegroundStyle::tertiary(palette));
    int x = commentButtonWidth;
    for (const auto& number : {line.oldLineNumber, line.newLineNumber}) {
        if (number)
            painter.drawText(QRect(x, firstRow.top(), numberWidth, firstRow.height()), Qt::AlignVCenter | Qt::AlignRight,
                             QString::number(*number));
        // Moves on even without a number, so added and deleted lines keep their columns. The
        // numbers start at 22 and 58, the marker at 94 + 8 = 102, and its 14 pixels end at
        // codeLeft, 116.
        x += numberWidth;
    }
    x += 8;
    if (line.kind != Kind::context) {
        const bool isAddition = line.kind == Kind::addition;
        painter.setFont(m_markerFont);
        painter.setPen(ForegroundStyle::signal(
            StandardColors::color(isAddition ? StandardColors::Name::green : StandardColors::Name::red, palette), palette,
            isAddition ? KelvoTheme::diffAddBackground(palette) : KelvoTheme::diffDeleteBackground(palette)));
        painter.drawText(QRect(x, firstRow.top(), markerWidth, firstRow.height()), Qt::AlignCenter,
                         isAddition ? QStringLiteral("+") : QStringLiteral("\u2212"));
    }

    // The code, wrapped by whole characters: the monospaced row holds `columnsPerRow` of them, so each
    // visual row paints the line moved left by the rows before it, clipped to the code column.
    if (line.content.isEmpty()) return;
    const int columnsPerRow = codeColumnsPerRow();
    const qreal rowWidth = columnsPerRow * m_charWidth;
    // Exact, because relayout made the height a whole multiple of the row height.
    const int wraps = rect.height() / rowHeight;
    if (const auto [first, last] = selectedColumns(lineIndexOf(ref)); first < last) {
        const QColor selection = KelvoTheme::withOpacity(accent(palette), 0.3);
        for (int wrap = 0; wrap < wraps; ++wrap) {
            // Cuts the selected columns to this visual row and counts them from its start. At 100
            // columns per row, a selection from 80 to 230 paints 80 to 100, then 0 to 100, then 0
            // to 30.
            const int from = std::max(first, wrap * columnsPerRow) - wrap * columnsPerRow;
            const int to = std::min(last, (wrap + 1) * columnsPerRow) - wrap * columnsPerRow;
            if (from < to)
                painter.fillRect(QRectF(codeLeft + from * m_charWidth, rect.top() + wrap * rowHeight,
                                        (to - from) * m_charWidth, rowHeight),
                                 selection);
        }
    }
    const HighlightedLine highlighted = DiffSyntaxHighlighter::highlight(line.content, m_language);
    painter.save();
    // Only the exposed rows are drawn, each from the character its first column falls in.
    const int firstWrap = std::max(0, (exposed.top() - rect.top()) / rowHeight);
    const int lastWrap = std::min(wraps - 1, (exposed.bottom() - rect.top()) / rowHeight);
    qsizetype character = 0;
    int column = 0;
    for (int wrap = firstWrap; wrap <= lastWrap; ++wrap) {
        const int rowColumn = wrap * columnsPerRow;
        // Advances to the character that covers the row's first column, with `column` as the cell
        // where it starts. A tab from 98 to 102 at row column 100 stops the walk at 98, so the
        // text begins two cells left of the code column and the clip hides them. Both counters
        // carry over to the next row, so the line is walked through once.
        for (int next = column; character < line.content.size(); ++character, column = next) {
            next = column + columnsOf(QStringView(line.content).sliced(character, 1));
            if (next > rowColumn) break;
        }
        if (character >= line.content.size()) break;
        const QRect clip(codeLeft, rect.top() + wrap * rowHeight, int(std::ceil(rowWidth)), rowHeight);
        // Each call replaces the clip of the row before; the restore after the loop lifts it, or
        // later rows would be cut to this one.
        painter.setClipRect(clip);
        HighlightedTextPainter::paint(painter, m_codeFont,
                                      QPointF(codeLeft - (rowColumn - column) * m_charWidth, clip.top()), rowHeight,
                                      line.content, highlighted, palette, ForegroundStyle::primary(palette),
                                      TextContrast::laidOver(tint, palette.color(QPalette::Base)), std::nullopt,
                                      clip.right() + 1, character);
    }
    painter.restore();
}

// Walks down the box in the steps that threadHeight added up. The divider and the gap after it
// follow every comment but the last, whose own gap leads to the reply row.
void ReviewDiffCanvas::paintThread(QPainter& painter, const LineRef& ref, const QRect& rect) const {
    const QPalette& palette = this->palette();
    const QList<PRReviewComment> thread = threadOf(ref);
    const int anchor = ReviewDiffAnchors::anchorLine(lineAt(ref)).value_or(-1);
    const QRectF box(rect.left() + ReviewBoxMetrics::leadingInset, rect.top() + ReviewBoxMetrics::verticalInset,
                     rect.width() - ReviewBoxMetrics::leadingInset - ReviewBoxMetrics::trailingInset,
                     rect.height() - 2 * ReviewBoxMetrics::verticalInset);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    ShapePainting::fillAndStrokeInside(painter, box, ReviewBoxMetrics::cornerRadius, ReviewBoxMetrics::fill(palette),
                                       KelvoTheme::withOpacity(accent(palette), 0.32), 1.0);
    painter.restore();

    const int left = int(box.left()) + ReviewBoxMetrics::padding;
    const int width = int(box.width()) - 2 * ReviewBoxMetrics::padding;
    int y = int(box.top()) + ReviewBoxMetrics::padding;
    const QPixmap person = symbolPixmap(u"person.crop.circle.fill", QSizeF(12, 12), accent(palette), devicePixelRatioF());
    const QString lineLabel = u'L' + QString::number(anchor);
    for (qsizetype i = 0; i < thread.size(); ++i) {
        const PRReviewComment& comment = thread[i];
        painter.drawPixmap(QPointF(left, y + (commentHeaderHeight - 12) / 2.0), person);
        int x = left + 12 + 6;
        const QString author = u'@' + comment.authorLogin;
        painter.setFont(authorFont());
        painter.setPen(ForegroundStyle::primary(palette));
        const QFontMetrics authorMetrics(authorFont());
        // Keeps 80 pixels free beside the name, which leaves room for the line label: an inner
        // width of 400 allows it 320. It gets at least 20 however narrow the box.
        const QString shownAuthor = RowText::elided(author, authorMetrics, Qt::ElideRight, std::max(20, width - 80));
        painter.drawText(QRect(x, y, width, commentHeaderHeight), Qt::AlignVCenter | Qt::AlignLeft, shownAuthor);
        x += authorMetrics.horizontalAdvance(shownAuthor) + 6;
        painter.setFont(lineLabelFont());
        painter.setPen(ForegroundStyle::tertiary(palette));
        painter.drawText(QRect(x, y, width, commentHeaderHeight), Qt::AlignVCenter | Qt::AlignLeft, lineLabel);
        y += commentHeaderHeight + 4;
        const int height = bodyHeight(comment);
        painter.setFont(bodyFont());
        painter.setPen(ForegroundStyle::primary(palette));
        painter.drawText(QRect(left + 18, y, bodyWidth(), height), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                         comment.body);
        y += height + threadSpacing;
        if (i + 1 < thread.size()) {
            painter.fillRect(QRect(left, y, width, 1), SheetStyle::separator(palette, 0.4));
            y += 1 + threadSpacing;
        }
    }

    // Given the whole row, not `box`, because the insets are taken off inside. Measured from the
    // bottom, it meets the end of the last comment because threadHeight reserved the reply row
    // there.
    const QRect reply = replyButtonRectIn(rect);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    ShapePainting::fillAndStrokeInside(painter, QRectF(reply), 5, palette.color(QPalette::Button),
                                       KelvoTheme::withOpacity(ForegroundStyle::primary(palette), 0.18));
    painter.restore();
    const QPixmap arrow = symbolPixmap(u"arrowshape.turn.up.left", QSizeF(11, 11), ForegroundStyle::primary(palette),
                                       devicePixelRatioF());
    painter.drawPixmap(QPointF(reply.left() + 8, reply.center().y() - 5.5), arrow);
    painter.setFont(replyFont());
    painter.setPen(ForegroundStyle::primary(palette));
    painter.drawText(QRect(reply.left() + 8 + 11 + 4, reply.top(), reply.width() - 8 - 11 - 4, reply.height()),
                     Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Reply"));
}
