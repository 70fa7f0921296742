#pragma once

#include "Core/Models/ReviewStackModels.h"
#include "Core/Models/WorkingCopyModels.h"
#include "Core/Syntax/SyntaxLanguage.h"
#include "UI/Review/ReviewDiffAnchors.h"

#include <QAbstractScrollArea>
#include <QFont>
#include <QHash>

#include <optional>

class ReviewCommentComposer;

// The patch of one changed file under review, painted in one scroll area: per hunk a header row, then
// each line (comment button on hover, old and new numbers, marker, syntax-coloured code wrapped at the
// width), the thread of comments anchored to it and, on one row at most, the comment composer. Rows are
// laid out once per input with their own heights and only the rows in view are painted; the composer is
// the one real widget.
//
// The patch is parsed again only when the file's name or patch changes, so new comments or a flag change
// keep the rows (and an open composer) in place. Each parse gives every line a new identity and so new
// line keys: a composer or hover from before matches no row afterwards and is closed, its draft kept
// until the next comment button or "Reply".
//
// Code is selected by dragging across it and copied with the standard Copy key or the context menu, which
// also copies the comment under the pointer.
class ReviewDiffCanvas final : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int commentButtonWidth = 22;
    static constexpr int numberWidth = 36;
    static constexpr int markerWidth = 14;
    static constexpr int codeLeft = commentButtonWidth + 2 * numberWidth + 8 + markerWidth;

    explicit ReviewDiffCanvas(QWidget* parent = nullptr);

    void setFile(const PRChangedFile& file);
    void setComments(const QList<PRReviewComment>& comments);
    void setFontSize(qreal fontSize);
    void setSubmitting(bool isSubmitting);

    const QList<DiffHunk>& hunks() const { return m_hunks; }
    int contentHeight() const { return m_contentHeight; }
    std::optional<QString> hoveredLineKey() const;
    std::optional<QString> composingLineKey() const;
    const std::optional<PRReviewComment>& composingReplyTarget() const { return m_replyTarget; }
    ReviewCommentComposer* composer() const { return m_composer; }
    // The text of the composer, also while it is closed by a new parse.
    QString inlineCommentDraft() const;

    // The row's comment button: opens a new comment there, or closes the composer already there.
    void toggleComposer(const QString& lineKey);
    // "Reply" of the thread under the row: a reply to the thread's first comment.
    void replyToThread(const QString& lineKey);
    void cancelComposer();
    // "Post Comment": closes the composer at once and asks for the post with the text as typed.
    void postComposer();
    // Gives a failed post's text back: reopens the composer on the first row of `side` and `line` (with the
    // reply target) unless a composer is open. False when no such row is shown.
    bool restoreComposer(const QString& side, int line, const QString& draft,
                         const std::optional<PRReviewComment>& replyTarget);

    // Where things are now, in viewport coordinates; empty for a key no row has.
    QRect lineRowRect(const QString& lineKey) const;
    QRect threadRect(const QString& lineKey) const;
    QRect replyButtonRect(const QString& lineKey) const;
    // Every row's key, in order.
    QStringList lineKeys() const;
    // The dragged-over code as plain text, lines joined by "\n"; empty when nothing is selected.
    QString selectedText() const;

signals:
    void postLineComment(const QString& path, int line, const QString& side, const QString& body,
                         const std::optional<PRReviewComment>& replyTarget);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct LineRef {
        int hunk = -1;
        int line = -1;
        bool operator==(const LineRef&) const = default;
    };
    // A place between two characters of the code: the line's index among all lines of the file and the
    // character cell (tabs take four) before which it stands.
    struct CodePosition {
        int line = 0;
        int column = 0;
        auto operator<=>(const CodePosition&) const = default;
    };
    struct Row {
        enum class Kind { hunkHeader, line, thread, composer };
        Kind kind = Kind::line;
        LineRef ref{};
        int top = 0;
        int height = 0;
    };

    void parse();
    void relayout();
    void updateScrollRange();
    void placeComposer();
    int rowAt(int contentY) const;
    int rowIndexOf(Row::Kind kind, const LineRef& ref) const;
    std::optional<LineRef> lineRefOf(const QString& lineKey) const;
    const DiffLine& lineAt(const LineRef& ref) const { return m_hunks[ref.hunk].lines[ref.line]; }
    QString keyOf(const LineRef& ref) const;
    QList<PRReviewComment> threadOf(const LineRef& ref) const;
    int threadHeight(const QList<PRReviewComment>& thread) const;
    int bodyHeight(const PRReviewComment& comment) const;
    int bodyWidth() const;
    int codeColumnsPerRow() const;
    void openComposer(const LineRef& ref, const std::optional<PRReviewComment>& replyTarget, const QString& draft);
    void closeComposer();
    void setHovered(const std::optional<LineRef>& ref);
    int lineIndexOf(const LineRef& ref) const { return m_hunkFirstLine[ref.hunk] + ref.line; }
    LineRef lineRefAt(int lineIndex) const;
    std::optional<CodePosition> codePositionAt(const QPoint& viewportPoint) const;
    // The selected cells of one line, [first, last); empty when the line has none selected.
    std::pair<int, int> selectedColumns(int lineIndex) const;
    bool hasSelection() const { return m_selectionAnchor != m_selectionHead; }
    void clearSelection();
    void copySelection() const;
    // The comment of a thread row under `contentY`, if the point is on one.
    std::optional<PRReviewComment> commentAt(const Row& threadRow, int contentY) const;

    void paintHunkHeader(QPainter& painter, const DiffHunk& hunk, const QRect& rect) const;
    void paintLine(QPainter& painter, const LineRef& ref, const QRect& rect, const QRect& exposed) const;
    void paintThread(QPainter& painter, const LineRef& ref, const QRect& rect) const;
    QRect replyButtonRectIn(const QRect& threadRect) const;

    PRChangedFile m_file;
    bool m_hasFile = false;
    QList<DiffHunk> m_hunks;
    QList<int> m_lineColumns;  // per line of every hunk in order: its width in characters, tabs as four
    QList<int> m_hunkFirstLine;
    SyntaxLanguage m_language = SyntaxLanguage::plain;
    QList<PRReviewComment> m_comments;
    ReviewDiffAnchors::ThreadIndex m_threads;

    qreal m_fontSize = 12;
    QFont m_codeFont;
    QFont m_numberFont;
    QFont m_markerFont;
    int m_textHeight = 16;
    qreal m_charWidth = 7;

    QList<Row> m_rows;
    int m_contentHeight = 0;
    mutable QHash<QString, int> m_bodyHeights;  // per comment id and body, at the current width

    CodePosition m_selectionAnchor;
    CodePosition m_selectionHead;
    bool m_isSelecting = false;

    std::optional<LineRef> m_hovered;
    std::optional<LineRef> m_composing;
    std::optional<PRReviewComment> m_replyTarget;
    ReviewCommentComposer* m_composer;
};
