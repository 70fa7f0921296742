/*
 * Shows a text read-only with a strip of line numbers in the left viewport margin. The constructor
 * attaches the highlighter, fills the document with prepared rows and ties the strip to the
 * editor's update requests, so both scroll together. Painting the strip and listing the visible
 * numbers share one walk over the visible blocks, so they cannot disagree about which lines have a
 * number.
 */
#include "UI/ConflictResolution/StagePreviewEdit.h"

#include "Core/GitEngine/TextViewRows.h"
#include "Core/Syntax/SyntaxPalette.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/DiffSyntaxHighlighter.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/PaintedGround.h"
#include "UI/DesignSystem/TextContrast.h"

#include <QEvent>
#include <QPainter>
#include <QSyntaxHighlighter>
#include <QTextBlock>

namespace {

// Width of the strip in pixels. The viewport margin is 6 wider, which keeps a gap between numbers
// and text.
constexpr int numberWidth = 36;

// Colours each block as the one highlighter does, when Qt lays it out, each colour made readable on the
// text's background.
class StageHighlighter final : public QSyntaxHighlighter {
public:
    StageHighlighter(QPlainTextEdit& view, SyntaxLanguage language)
        : QSyntaxHighlighter(view.document()), m_view(view), m_language(language) {}

protected:
    // Each block is highlighted from its own text alone; no state is carried over from the block
    // before it.
    void highlightBlock(const QString& text) override {
        const QPalette& palette = m_view.palette();
        for (const SyntaxRun& run : DiffSyntaxHighlighter::highlight(text, m_language).runs) {
            QTextCharFormat format;
            format.setForeground(TextContrast::readable(SyntaxPalette::color(run.tokenClass, palette),
                                                        palette.color(QPalette::Base)));
            setFormat(run.start, run.length, format);
        }
    }

private:
    QPlainTextEdit& m_view;
    SyntaxLanguage m_language;
};

// Paints the numbers of the visible lines beside the text.
class LineNumberStrip final : public QWidget {
public:
    // The painting is handed in as a function because it needs the editor's block geometry, which
    // QPlainTextEdit exposes only to its subclasses.
    LineNumberStrip(QWidget* parent, std::function<void(QPaintEvent*)> paint) : QWidget(parent), m_paint(std::move(paint)) {}

protected:
    void paintEvent(QPaintEvent* event) override { m_paint(event); }

private:
    std::function<void(QPaintEvent*)> m_paint;
};

}  // namespace

const QString StagePreviewEdit::missingStageText = QStringLiteral("(Stage not present)");

StagePreviewEdit::StagePreviewEdit(const QString& text, SyntaxLanguage language, qreal fontSize, QWidget* parent)
    : QPlainTextEdit(parent) {
    setReadOnly(true);
    setFrameShape(QFrame::NoFrame);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // Half a point below the requested size, but never under 10.5: 12 gives 11.5, and 10 gives
    // 10.5.
    setFont(DesignFonts::monospaced(std::max(fontSize - 0.5, 10.5)));
    setViewportMargins(numberWidth + 6, 0, 0, 0);
    document()->setDocumentMargin(8);
    m_highlighter = new StageHighlighter(*this, language);
    // One row per line of the stage as git numbers it, so a conflict's line numbers point at its rows.
    const TextViewRows::Rows rows = TextViewRows::fromFile(text);
    // Kept apart from the document's block count, so that a block beyond the last counted line
    // gets no number.
    m_lineCount = rows.lineCount;
    setPlainText(text.isEmpty() ? missingStageText : rows.text);
    m_numbers = new LineNumberStrip(this, [this](QPaintEvent* event) { paintLineNumbers(event); });
    // On a scroll the strip's pixels move by the same dy and Qt repaints only the exposed part.
    // Otherwise only the rows of the changed rectangle are repainted, across the strip's full
    // width.
    connect(this, &QPlainTextEdit::updateRequest, m_numbers, [this](const QRect& rect, int dy) {
        if (dy != 0)
            m_numbers->scroll(0, dy);
        else
            m_numbers->update(0, rect.y(), m_numbers->width(), rect.height());
    });
}

void StagePreviewEdit::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    // The colours were chosen for the appearance the lines were laid out in.
    if (event->type() == QEvent::PaletteChange) m_highlighter->rehighlight();
}

void StagePreviewEdit::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    const QRect area = contentsRect();
    // The strip starts at the same top as the viewport, whose top margin is 0, so a y coordinate
    // means the same row in both.
    m_numbers->setGeometry(area.left(), area.top(), numberWidth, area.height());
}

void StagePreviewEdit::forEachVisibleNumber(const QRect& area,
                                            const std::function<void(int, const QRectF&)>& numbered) const {
    QTextBlock block = firstVisibleBlock();
    // The first visible block may begin above the viewport, so its top can be negative. Later tops
    // follow by adding up block heights, which avoids asking for each block's position.
    qreal top = blockBoundingGeometry(block).translated(contentOffset()).top();
    while (block.isValid() && top <= area.bottom()) {
        const qreal height = blockBoundingRect(block).height();
        if (block.isVisible() && top + height >= area.top() && block.blockNumber() < m_lineCount) {
            // Beside the line's first row: the last block's height also holds the document's margin.
            const qreal rowHeight = block.layout()->lineCount() > 0 ? block.layout()->lineAt(0).height() : height;
            // Block numbers count from 0, shown numbers from 1. The row ends 4 pixels before the
            // strip's right edge, at x = 32.
            numbered(block.blockNumber() + 1, QRectF(0, top, numberWidth - 4, rowHeight));
        }
        block = block.next();
        top += height;
    }
}

QList<int> StagePreviewEdit::visibleLineNumbers() const {
    QList<int> numbers;
    // Only the vertical extent of the area matters to the walk; its width is not used.
    forEachVisibleNumber(viewport()->rect(), [&](int number, const QRectF&) { numbers.append(number); });
    return numbers;
}

void StagePreviewEdit::paintLineNumbers(QPaintEvent* event) {
    QPainter painter(m_numbers);
    painter.setFont(DesignFonts::monospaced(9.5));
    painter.setPen(TextContrast::readable(ForegroundStyle::tertiary(palette()), paintedGround(*m_numbers),
                                          TextContrast::targetForSmallText));
    // Only rows touching the exposed rectangle are drawn, so a scroll by one line does not redraw
    // every number.
    forEachVisibleNumber(event->rect(), [&](int number, const QRectF& row) {
        painter.drawText(row, Qt::AlignRight | Qt::AlignVCenter, QString::number(number));
    });
}
