#pragma once

#include "Core/Models/WorkingCopyModels.h"
#include "Core/Syntax/SyntaxLanguage.h"
#include "UI/DiffViewer/DiffHunkPairing.h"
#include "UI/DiffViewer/DiffStagingActions.h"

#include <QAbstractScrollArea>
#include <QFont>

#include <optional>

class DiffLineSelection;
class WorkspaceStore;

// The hunks of one file's text diff, painted in one scroll area. The blocks are laid out once per file
// (every row of the file is equally tall, so a block's place is arithmetic) and only the rows in view are
// painted; each line is highlighted once (DiffSyntaxHighlighter keeps it) and each block's pairing of
// removed and added lines is made the first time the block is painted.
//
// A block is a header row (the range, the enclosing declaration and the staging buttons) over the unified
// rows (staged-mark bar, old and new numbers, marker, code) or, in the side-by-side layout, the old and new
// cells of each pair joined by a connector. Each block scrolls sideways on its own (horizontal wheel or
// shift with the wheel); the gutter stays in place. With staging actions on, the gutter of a changed line
// stages or unstages it, and pressing and dragging over the code picks lines (DiffLineSelection).
class DiffHunkCanvas final : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int gutterWidth = 111;
    static constexpr int headerHeight = 32;
    static constexpr int connectorWidth = 22;

    DiffHunkCanvas(WorkspaceStore& store, DiffLineSelection& selection, QWidget* parent = nullptr);

    void setFile(const FileChange& file, bool allowsStagingActions);
    void setLayoutMode(DiffLayoutMode mode);
    void setDisplaySettings(qreal fontSize, bool wordHighlight);

    const FileChange& file() const { return m_file; }
    int rowHeight() const { return m_rowHeight; }
    int contentHeight() const;
    // Where things are now, in viewport coordinates (for the gestures' tests and for tooltips).
    QRect rowRect(int hunkIndex, int rowIndex) const;
    QList<DiffStagingActions::Button> hunkButtons(int hunkIndex) const;
    QRect hunkButtonRect(int hunkIndex, int buttonIndex) const;
    qreal horizontalOffset(int hunkIndex) const;

signals:
    // The picked lines changed (the header's button follows them).
    void selectionChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    struct Block {
        int top = 0;      // content y of the block, its divider included
        int headerTop = 0;
        int rowsTop = 0;
        int rowCount = 0;
        // Made the first time the block is painted.
        bool prepared = false;
        QList<int> opposite;
        QList<DiffHunkPairing::SideBySidePair> pairs;
        qreal codeWidth = 0;
        qreal horizontalOffset = 0;
    };
    // A place under the pointer.
    struct Hit {
        int block = -1;
        enum class Area { none, button, gutter, code } area = Area::none;
        int row = -1;      // unified row or side-by-side pair
        int button = -1;
        qreal rowsY = 0;   // y inside the block's rows
    };

    void relayout();
    void updateScrollRange();
    void prepare(int blockIndex) const;
    int blockAt(int contentY) const;
    Hit hitAt(QPoint viewportPoint) const;
    int scrollY() const;
    qreal visibleCodeWidth() const;
    qreal maximumOffset(int blockIndex) const;
    QRect headerRect(int blockIndex) const;
    std::optional<QString> gutterHelp(const Hit& hit) const;
    bool isSelectable(const DiffLine& line) const;

    void paintHeader(QPainter& painter, int blockIndex, const QRect& rect) const;
    void paintUnifiedRow(QPainter& painter, int blockIndex, int row, const QRect& rect) const;
    void paintSideBySideRow(QPainter& painter, int blockIndex, int row, const QRect& rect) const;
    void paintSideCell(QPainter& painter, int blockIndex, int lineIndex, bool isLeft, const QRect& rect) const;
    void paintConnector(QPainter& painter, const DiffLine* left, const DiffLine* right, const QRect& rect) const;
    // The line's code from `x` (sideways scroll applied), drawn right of `clipLeft` only, on `ground` (the
    // opaque colour painted under the row).
    void paintCode(QPainter& painter, int blockIndex, int lineIndex, qreal x, const QRect& rowRect, qreal clipLeft,
                   const QColor& ground) const;
    void paintOverflowBar(QPainter& painter, int blockIndex) const;

    void runButton(int blockIndex, int buttonIndex);
    void toggleGutterLine(int blockIndex, int row);

    WorkspaceStore& m_store;
    DiffLineSelection& m_selection;
    FileChange m_file;
    bool m_allowsStagingActions = false;
    DiffLayoutMode m_layoutMode = DiffLayoutMode::unified;
    SyntaxLanguage m_language = SyntaxLanguage::plain;
    qreal m_fontSize = 12;
    bool m_wordHighlight = true;
    QFont m_codeFont;
    QFont m_numberFont;
    QFont m_markerFont;
    int m_rowHeight = 20;
    mutable QList<Block> m_blocks;

    // Gestures
    std::optional<QUuid> m_hoveredGutterLineID;
    Hit m_hoveredButton;
    Hit m_press;              // where the current press began
    bool m_pressCommand = false;
};
