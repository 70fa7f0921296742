#pragma once

#include <QAbstractScrollArea>
#include <QTextCursor>
#include <QUrl>

#include <memory>

class QTextDocument;

// A document laid out off the main thread on its way to a view. It belongs to no thread, and runs no timer,
// until a thread takes it over; one no view takes is taken over and deleted by a thread off the main thread:
// a large document takes long to delete.
struct DeleteDocumentOffMainThread {
    void operator()(QTextDocument* document) const;
};
using HandedDocument = std::unique_ptr<QTextDocument, DeleteDocumentOffMainThread>;
// Hands `document`, made and laid out on the calling thread, over to whichever thread takes it.
HandedDocument handOver(QTextDocument* document);
// Makes a handed-over document the calling thread's.
void takeOver(QTextDocument& document);

// Where a view shows a document: its size without a vertical scroll bar, and the scroll bar's width.
struct LayoutSpace {
    int width = 1;
    int height = 1;
    int scrollBarWidth = 0;
};
// Lays `document` out, whole, on the calling thread, as wide as `space` leaves it: less the scroll bar when
// it is taller than the space, as the view will then show one.
void layOut(QTextDocument& document, const LayoutSpace& space);

// A read-only view of a text document that is laid out before it arrives: a text view lays its document out
// again on the main thread whenever it is handed one or its width changes, which holds a large document's
// first frame for hundreds of milliseconds. This one only paints, scrolls and hit-tests. When its width
// changes it keeps painting the document it has and asks for one laid out at the new width
// (`layoutSpaceChanged`); the owner lays that out off the main thread (`layOut`) and hands it over.
//
// Text can be selected with the mouse and copied; a click on a link, or Return on a link selected with Tab,
// only reports the link (`anchorClicked`), whose tooltip shows on hover. Nothing is loaded.
class LaidOutDocumentView final : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit LaidOutDocumentView(QWidget* parent = nullptr);
    // The document shown is deleted off the main thread.
    ~LaidOutDocumentView() override;

    // Shows `document`, laid out at its text width, and takes it over; the one shown before is deleted off
    // the main thread.
    void setDocument(HandedDocument document);
    // Shows `document`, the shown one's text laid out again: what is selected stays selected.
    void setDocumentLaidOutAgain(HandedDocument document);
    QTextDocument* document() const { return m_document; }
    // The space a document is laid out in to fit the view.
    LayoutSpace layoutSpace() const;

signals:
    void anchorClicked(const QUrl& url);
    void layoutSpaceChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Tab and Shift+Tab select the next and the previous link before focus moves on.
    bool focusNextPrevChild(bool next) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    // Hands the shown document away to be deleted off the main thread; none is shown then.
    void handAway();
    QPointF documentPoint(const QPointF& viewportPoint) const;
    QString anchorAt(const QPointF& viewportPoint) const;
    void adjustScrollBars();
    // Asks once for each width the shown document is not laid out at.
    void askForLayoutAtShownWidth();
    void copySelection() const;
    void selectAll();
    // Selects the link after (or before) the selection; none there, it clears the selection.
    bool selectLink(bool next);

    QTextDocument* m_document = nullptr;
    QTextCursor m_selection;
    bool m_selecting = false;
    QString m_pressedAnchor;
    int m_askedWidth = 0;
};
