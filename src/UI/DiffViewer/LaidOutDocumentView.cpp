/*
 * Paints a rich text document that was laid out beforehand, scrolls it, and lets its text and
 * links be selected, copied and followed by mouse or keyboard. A document belongs to one thread at
 * a time: handOver detaches it from the thread giving it up, and takeOver attaches it to the one
 * receiving it. The view owns its document from setDocument until handAway, and its selection
 * cursor must be dropped before the document goes. It never wraps the text anew itself; when the
 * shown width no longer matches the layout it emits layoutSpaceChanged, and
 * setDocumentLaidOutAgain swaps in the result with the selection kept.
 */
#include "UI/DiffViewer/LaidOutDocumentView.h"

#include "UI/DiffViewer/PreviewWork.h"

#include <QAbstractEventDispatcher>
#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QThread>
#include <QTimerEvent>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The format of the character at `position`, where a tooltip or link is read from.
QTextCharFormat formatAt(const QTextDocument& document, int position) {
    const QTextBlock block = document.findBlock(position);
    // A position on the break between two paragraphs lies in no fragment, so it falls through to
    // the default format, which has no tooltip.
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
        if (fragment.fragment().contains(position)) return fragment.fragment().charFormat();
    return {};
}

// A link's text in the document, as one range however many fragments (bold, code) it spans.
struct LinkRange {
    // Character positions in the document; the end is one past the link's last character, as in a
    // cursor's selection.
    int start = 0;
    int end = 0;
    QString href;
};

// The ranges come out in document order, which selectLink's searches rely on.
QList<LinkRange> linkRanges(const QTextDocument& document) {
    QList<LinkRange> links;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextCharFormat format = fragment.fragment().charFormat();
            if (!format.isAnchor()) continue;
            const int start = fragment.fragment().position();
            const int end = start + fragment.fragment().length();
            // Fragments that touch and share an address are joined: a link whose plain part covers
            // 10 to 14 and whose bold part covers 14 to 18 becomes one range, 10 to 18. Text in
            // the next paragraph never touches, because the paragraph break takes up a position of
            // its own.
            if (!links.isEmpty() && links.last().end == start && links.last().href == format.anchorHref())
                links.last().end = end;
            else
                links.append({start, end, format.anchorHref()});
        }
    }
    return links;
}

// Delivers, on the calling thread, the timers `object` and its children have running there, so that they stop.
// A document's layout reports its size on a timer after each layout. Handed to another thread with that
// timer running, the timer would fire there (the main thread reporting a layout it never did) or be stopped
// on a thread that does not own it when the document is deleted, which Qt refuses.
void stopRunningTimers(QObject& object) {
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    // Timers run through the thread's dispatcher, so without one there are none to stop.
    if (!dispatcher) return;
    // findChildren leaves out the object itself, so it is added by hand.
    QList<QObject*> objects = object.findChildren<QObject*>();
    objects.prepend(&object);
    for (QObject* each : objects) {
        // A timer's event may start another (a layout step reports its size): a few rounds settle it.
        for (int round = 0; round < 4; ++round) {
            // The list is a copy, so a handler may stop or start timers while it is walked. The
            // limit on rounds ends the loop even if a timer keeps running.
            const QList<QAbstractEventDispatcher::TimerInfo> timers = dispatcher->registeredTimers(each);
            if (timers.isEmpty()) break;
            for (const QAbstractEventDispatcher::TimerInfo& timer : timers) {
                QTimerEvent event(timer.timerId);
                QCoreApplication::sendEvent(each, &event);
            }
        }
    }
}

}  // namespace

// The document arrives attached to no thread, so the pool's thread claims it before deleting it.
// Nothing may touch the document once this has been called.
void DeleteDocumentOffMainThread::operator()(QTextDocument* document) const {
    previewThreadPool().start([document] {
        takeOver(*document);
        delete document;
    });
}

// Must run on the thread the document lives on, since Qt lets an object be pushed away only from
// its own thread, and the document must have no parent. The timers are delivered first, while this
// thread still owns them.
HandedDocument handOver(QTextDocument* document) {
    stopRunningTimers(*document);
    document->moveToThread(nullptr);
    return HandedDocument(document);
}

// Qt lets a thread pull in an object only if that object belongs to no thread, so the previous
// owner must have called handOver first.
void takeOver(QTextDocument& document) { document.moveToThread(QThread::currentThread()); }

LaidOutDocumentView::LaidOutDocumentView(QWidget* parent) : QAbstractScrollArea(parent) {
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    // Without tracking, moves with no button held would not arrive, and the cursor could not
    // change over a link.
    viewport()->setMouseTracking(true);
    viewport()->setCursor(Qt::IBeamCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void layOut(QTextDocument& document, const LayoutSpace& space) {
    // Tried first as if the scroll bar were there: with 800 by 600 and a bar of 15, the text is
    // wrapped at 785. If it comes out 900 high that layout stays; at 500 it is wrapped again at
    // 800. The lower bound keeps the width from going negative, as QTextDocument takes -1 to mean
    // no wrapping.
    document.setTextWidth(std::max(space.width - space.scrollBarWidth, 1));
    // A document that turns out to fit needs no scroll bar: laid out again, wider, it stays as short.
    if (document.documentLayout()->documentSize().height() > space.height) return;
    document.setTextWidth(space.width);
    // Asking for the size makes the layout finish here, on the calling thread, instead of later
    // when the view paints.
    document.documentLayout()->documentSize();
}

LayoutSpace LaidOutDocumentView::layoutSpace() const {
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
    // A hidden view may never have been given its size; the window's is the best guess until it shows.
    if (!isVisible()) return {std::max(window()->width(), 1), std::max(window()->height(), 1), scrollBar};
    // The bar's width is added back so that the answer is the same with or without it: a viewport
    // of 785 beside a bar of 15 gives 800, from which layOut subtracts the bar itself.
    const int shownBar = verticalScrollBar()->isVisible() ? verticalScrollBar()->width() : 0;
    return {std::max(viewport()->width() + shownBar, 1), std::max(viewport()->height(), 1), scrollBar};
}

LaidOutDocumentView::~LaidOutDocumentView() { handAway(); }

void LaidOutDocumentView::handAway() {
    // No cursor into the document may outlive it: it is deleted on another thread.
    m_selection = QTextCursor();
    if (!m_document) return;
    // Qt refuses to move an object that has a parent to another thread.
    m_document->setParent(nullptr);
    handOver(std::exchange(m_document, nullptr));  // and, taken by no one, deleted off the main thread
}

// An empty handle leaves the view blank. Forgetting the asked width lets the new document ask for
// a layout even at a width already asked for.
void LaidOutDocumentView::setDocument(HandedDocument document) {
    handAway();
    m_document = document.release();
    m_pressedAnchor.clear();
    m_askedWidth = 0;
    if (m_document) {
        // Claimed before it is given a parent, since parent and child must live on the same
        // thread.
        takeOver(*m_document);
        m_document->setParent(this);
    }
    // Done before the width is compared, because a bar that appears or vanishes changes the
    // viewport's width.
    adjustScrollBars();
    viewport()->update();
    askForLayoutAtShownWidth();
}

void LaidOutDocumentView::setDocumentLaidOutAgain(HandedDocument document) {
    // Read before the shown document is handed away: it is deleted on another thread, and no cursor into it
    // may outlive that.
    const bool keepSelection = m_selection.hasSelection() && m_document && document &&
                               document->characterCount() == m_document->characterCount();
    // Anchor and position are kept rather than start and end, so a selection dragged backwards
    // from 40 to 25 can still be extended from its own end.
    const int anchor = m_selection.anchor();
    const int position = m_selection.position();
    setDocument(std::move(document));
    if (!keepSelection) return;
    m_selection = QTextCursor(m_document);
    m_selection.setPosition(anchor);
    m_selection.setPosition(position, QTextCursor::KeepAnchor);
}

void LaidOutDocumentView::askForLayoutAtShownWidth() {
    // A hidden view keeps the layout it has until it shows.
    const int width = viewport()->width();
    // Asks once for a given width: repeated resizes at 600 emit a single signal, and a change of
    // height alone emits none.
    if (!m_document || !isVisible() || qFuzzyCompare(m_document->textWidth(), qreal(width)) || width == m_askedWidth)
        return;
    // Noted before the signal, since a receiver may call setDocument at once, which resets it.
    m_askedWidth = width;
    emit layoutSpaceChanged();
}

QPointF LaidOutDocumentView::documentPoint(const QPointF& viewportPoint) const {
    return viewportPoint + QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

QString LaidOutDocumentView::anchorAt(const QPointF& viewportPoint) const {
    return m_document ? m_document->documentLayout()->anchorAt(documentPoint(viewportPoint)) : QString();
}

void LaidOutDocumentView::adjustScrollBars() {
    const QSizeF size = m_document ? m_document->documentLayout()->documentSize() : QSizeF();
    const QSize shown = viewport()->size();
    // Rounded up so the last partial pixel can be reached: a height of 1500.4 in a viewport of 600
    // gives a range of 0 to 901. A document that fits gives 0. The bar clamps its value to the new
    // range, so the reading position survives where it can.
    verticalScrollBar()->setRange(0, std::max(0, int(std::ceil(size.height())) - shown.height()));
    verticalScrollBar()->setPageStep(shown.height());
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setRange(0, std::max(0, int(std::ceil(size.width())) - shown.width()));
    horizontalScrollBar()->setPageStep(shown.width());
    horizontalScrollBar()->setSingleStep(20);
}

void LaidOutDocumentView::paintEvent(QPaintEvent* event) {
    if (!m_document) return;
    QPainter painter(viewport());
    const QPointF offset(horizontalScrollBar()->value(), verticalScrollBar()->value());
    painter.translate(-offset);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    // The painter is already shifted, so the exposed rectangle has to be shifted into document
    // coordinates as well.
    context.clip = QRectF(event->rect()).translated(offset);
    painter.setClipRect(context.clip);
    if (m_selection.hasSelection()) {
        QTextCharFormat selected;
        selected.setBackground(palette().brush(QPalette::Highlight));
        selected.setForeground(palette().brush(QPalette::HighlightedText));
        context.selections.append({m_selection, selected});
    }
    m_document->documentLayout()->draw(&painter, context);
}

void LaidOutDocumentView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    adjustScrollBars();
    askForLayoutAtShownWidth();
}

void LaidOutDocumentView::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    // Makes up for the request that was held back while the view was hidden.
    askForLayoutAtShownWidth();
}

void LaidOutDocumentView::mousePressEvent(QMouseEvent* event) {
    if (!m_document || event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
    // Remembered so that the release counts as a click only on the same link.
    m_pressedAnchor = anchorAt(event->position());
    // A fuzzy hit takes the nearest character, so a drag can begin in the margin. If there is
    // none, the new cursor stays at the document's start.
    const int position = m_document->documentLayout()->hitTest(documentPoint(event->position()), Qt::FuzzyHit);
    m_selection = QTextCursor(m_document);
    if (position >= 0) m_selection.setPosition(position);
    m_selecting = true;
    viewport()->update();
}

void LaidOutDocumentView::mouseMoveEvent(QMouseEvent* event) {
    if (!m_document) return;
    if (m_selecting && event->buttons().testFlag(Qt::LeftButton)) {
        const int position = m_document->documentLayout()->hitTest(documentPoint(event->position()), Qt::FuzzyHit);
        if (position >= 0 && position != m_selection.position()) {
            m_selection.setPosition(position, QTextCursor::KeepAnchor);
            viewport()->update();
        }
    }
    viewport()->setCursor(anchorAt(event->position()).isEmpty() ? Qt::IBeamCursor : Qt::PointingHandCursor);
}

void LaidOutDocumentView::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_document || event->button() != Qt::LeftButton) return QAbstractScrollArea::mouseReleaseEvent(event);
    m_selecting = false;
    const QString anchor = anchorAt(event->position());
    // A drag that ends on the link it began on has selected text, so it does not open the link.
    if (!anchor.isEmpty() && anchor == m_pressedAnchor && !m_selection.hasSelection()) emit anchorClicked(QUrl(anchor));
    m_pressedAnchor.clear();
}

void LaidOutDocumentView::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) return copySelection();
    if (event->matches(QKeySequence::SelectAll)) return selectAll();
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_document && m_selection.hasSelection()) {
        for (const LinkRange& link : linkRanges(*m_document)) {
            // Return follows a link only when the selection covers it exactly, which is how
            // selectLink leaves it.
            if (link.start == m_selection.selectionStart() && link.end == m_selection.selectionEnd())
                return emit anchorClicked(QUrl(link.href));
        }
    }
    QAbstractScrollArea::keyPressEvent(event);
}

bool LaidOutDocumentView::focusNextPrevChild(bool next) {
    // Tab stays in the view while there is another link to select, then moves the focus on as
    // usual.
    if (m_document && selectLink(next)) return true;
    return QAbstractScrollArea::focusNextPrevChild(next);
}

// Needs a document. With links at 10 to 18 and 40 to 45 and the first one selected, forward
// searches from 18 and finds the second; backward searches from 10 and finds none. Without a
// selection the search starts at the document's beginning or end.
bool LaidOutDocumentView::selectLink(bool next) {
    const QList<LinkRange> links = linkRanges(*m_document);
    const bool fromSelection = !m_selection.isNull() && m_selection.hasSelection();
    const int from = fromSelection ? (next ? m_selection.selectionEnd() : m_selection.selectionStart())
                                   : (next ? 0 : m_document->characterCount());
    const auto found = next ? std::find_if(links.cbegin(), links.cend(), [&](const LinkRange& link) { return link.start >= from; })
                            : std::find_if(links.crbegin(), links.crend(), [&](const LinkRange& link) { return link.end <= from; }).base();
    const LinkRange* link = nullptr;
    if (next && found != links.cend()) link = &*found;
    if (!next && found != links.cbegin()) link = &*std::prev(found);
    if (!link) {
        // Cleared so that the next Tab into the view starts again from the first or last link.
        m_selection = QTextCursor();
        viewport()->update();
        return false;
    }
    m_selection = QTextCursor(m_document);
    m_selection.setPosition(link->start);
    m_selection.setPosition(link->end, QTextCursor::KeepAnchor);
    // Scrolled to, so the selected link shows.
    const QRectF block = m_document->documentLayout()->blockBoundingRect(m_document->findBlock(link->start));
    QScrollBar& scroll = *verticalScrollBar();
    // Scrolls only when the paragraph is not wholly in view, and then puts its top a third of the
    // way down: a top at 900 in a viewport of 600 scrolls to 700.
    if (block.top() < scroll.value() || block.bottom() > scroll.value() + viewport()->height())
        scroll.setValue(int(block.top()) - viewport()->height() / 3);
    viewport()->update();
    return true;
}

void LaidOutDocumentView::contextMenuEvent(QContextMenuEvent* event) {
    if (!m_document) return;
    QMenu menu(this);
    QAction* copy = menu.addAction(QStringLiteral("Copy"));
    copy->setEnabled(m_selection.hasSelection());
    connect(copy, &QAction::triggered, this, [this] { copySelection(); });
    const QString anchor = anchorAt(viewport()->mapFrom(this, event->pos()));
    // The handler holds its own copy of the address, as the document may be replaced while the
    // menu is open.
    if (!anchor.isEmpty())
        connect(menu.addAction(QStringLiteral("Copy Link Location")), &QAction::triggered, this,
                [anchor] { QGuiApplication::clipboard()->setText(anchor); });
    menu.addSeparator();
    connect(menu.addAction(QStringLiteral("Select All")), &QAction::triggered, this, [this] { selectAll(); });
    menu.exec(event->globalPos());
}

bool LaidOutDocumentView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip && m_document) {
        const auto* help = static_cast<QHelpEvent*>(event);
        // An exact hit, unlike the one for selecting, so that empty space beside the text shows no
        // tooltip.
        const int position = m_document->documentLayout()->hitTest(documentPoint(help->pos()), Qt::ExactHit);
        const QString tip = position >= 0 ? formatAt(*m_document, position).toolTip() : QString();
        if (tip.isEmpty()) QToolTip::hideText();
        else QToolTip::showText(help->globalPos(), tip, viewport());
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void LaidOutDocumentView::copySelection() const {
    // With nothing selected the clipboard keeps what it had.
    if (!m_selection.hasSelection()) return;
    QGuiApplication::clipboard()->setText(m_selection.selection().toPlainText());
}

void LaidOutDocumentView::selectAll() {
    if (!m_document) return;
    m_selection = QTextCursor(m_document);
    m_selection.select(QTextCursor::Document);
    viewport()->update();
}
