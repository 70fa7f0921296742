#pragma once

#include "Core/Models/RefModels.h"
#include "Core/Syntax/SyntaxHighlighterEngine.h"

#include <QAbstractScrollArea>
#include <QFont>

#include <optional>
#include <vector>

// The blame of one file: a row per line with the short SHA, author and date of the commit that last
// changed it, the line number and the line in its syntax colours, even lines faintly striped. Only the
// rows in view are painted, and a line is highlighted the first time it comes into view. Lines are never
// wrapped: the view scrolls sideways to the end of the longest one.
class BlameView final : public QAbstractScrollArea {
public:
    explicit BlameView(QWidget* parent = nullptr);

    // `filePath` names the language of the lines.
    void setLines(QList<BlameLine> lines, const QString& filePath);
    const QList<BlameLine>& lines() const { return m_lines; }

    int rowHeight() const { return m_rowHeight; }
    // The width of the rows, the longest line included.
    int contentWidth() const { return m_contentWidth; }
    // How many lines have been highlighted so far.
    qsizetype highlightedLineCount() const;
    // The background of the row of `lineNumber`: clear for odd lines, a faint tint for even ones.
    QColor stripeColor(int lineNumber) const;
    QString toolTipForRow(int row) const;
    // The row at a point of the viewport, or -1.
    int rowAt(const QPoint& viewportPoint) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void updateScrollBars();
    const HighlightedLine& highlighted(int row);
    void paintRow(QPainter& painter, int row, int top);

    QList<BlameLine> m_lines;
    QString m_filePath;
    std::vector<std::optional<HighlightedLine>> m_highlights;
    QFont m_shaFont;
    QFont m_authorFont;
    QFont m_dateFont;
    QFont m_contentFont;
    int m_rowHeight = 0;
    int m_contentWidth = 0;
};
