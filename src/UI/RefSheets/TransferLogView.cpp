/*
 * Shows a list of output lines as one read-only document, with colours and numbers derived from
 * its text blocks. setLines replaces the whole text; the highlighter colours the blocks, and the
 * gutter walks those in view to place their numbers. The gutter is a child widget lying over the
 * left viewport margin, so the margin, the gutter's width and the number boxes are built from the
 * same constants and must change together.
 */
#include "UI/RefSheets/TransferLogView.h"

#include "Core/GitEngine/TextViewRows.h"
#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/RefSheets/TransferLineClass.h"

#include <QEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSyntaxHighlighter>
#include <QTextBlock>

namespace {

constexpr int gutterWidth = 28;
constexpr int gutterSpacing = 10;
constexpr int outerPadding = 14;

QColor lineColor(TransferLineClass lineClass, const QPalette& palette) {
    switch (lineClass) {
    case TransferLineClass::error: return ForegroundStyle::signal(KelvoTheme::coralSignal(), palette);
    case TransferLineClass::hint:
        return ForegroundStyle::signal(StandardColors::color(StandardColors::Name::orange, palette), palette);
    case TransferLineClass::commandEcho: return ForegroundStyle::signal(StandardColors::accent(palette), palette);
    case TransferLineClass::plain: break;
    }
    return ForegroundStyle::primary(palette);
}

// Colours each line (one block) by its class, afresh whenever the text or the palette changes.
class TransferLineHighlighter final : public QSyntaxHighlighter {
public:
    TransferLineHighlighter(QTextDocument* document, QWidget& view) : QSyntaxHighlighter(document), m_view(view) {}

protected:
    void highlightBlock(const QString& text) override {
        const TransferLineStyle style = transferLineStyle(text);
        QTextCharFormat format;
        // The colour is stored in the block's format, not looked up at paint time, which is why a
        // palette change has to highlight everything again.
        format.setForeground(lineColor(style.lineClass, m_view.palette()));
        format.setFontWeight(style.isBold ? QFont::DemiBold : QFont::Normal);
        setFormat(0, int(text.size()), format);
    }

private:
    QWidget& m_view;
};

} // namespace

// Passes its painting back to the view, since the block geometry comes from protected members of
// QPlainTextEdit. It stands outside the unnamed namespace because the view's friend declaration
// names a class of the global one.
class TransferLineNumberGutter final : public QWidget {
public:
    explicit TransferLineNumberGutter(TransferLogView& view) : QWidget(&view), m_view(view) {}

protected:
    void paintEvent(QPaintEvent* event) override { m_view.paintGutter(event); }

private:
    TransferLogView& m_view;
};

TransferLogView::TransferLogView(QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName("transferLog");
    setReadOnly(true);
    // Selectable with the pointer; no caret, as nothing here is typed.
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setFrameShape(QFrame::NoFrame);
    setFont(DesignFonts::monospaced(12));
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The padding around the lines belongs to this widget, not to its viewport: it takes the text
    // background too.
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    // Lines wrap at the view's width; a line's number stands at its first row.
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The left margin is 14 + 28 + 10 = 52: padding, number column and gap. resizeEvent gives the
    // gutter the same 52, so it ends where the text begins.
    setViewportMargins(outerPadding + gutterWidth + gutterSpacing, outerPadding, outerPadding, outerPadding);
    document()->setDocumentMargin(0);
    // Four points between lines, as the rows of a list would have.
    QTextBlockFormat blockFormat;
    blockFormat.setBottomMargin(4);
    textCursor().setBlockFormat(blockFormat);
    m_highlighter = new TransferLineHighlighter(document(), *this);
    m_gutter = new TransferLineNumberGutter(*this);
    // updateRequest also comes when the text scrolls, which keeps the numbers beside their lines.
    connect(this, &QPlainTextEdit::updateRequest, m_gutter, [this] { m_gutter->update(); });
}

void TransferLogView::setLines(const QStringList& lines) {
    // Equal lines leave the document alone, and with it the user's selection, which setPlainText
    // would clear.
    if (lines == m_lines) return;
    m_lines = lines;
    // Both positions are read before the text is replaced, as that resets them, and put back once
    // the new text is in. A scroll bar limits the value to its range, so a shorter text ends up at
    // its last position.
    const int scrolled = verticalScrollBar()->value();
    const int horizontal = horizontalScrollBar()->value();
    // One row per line, so a line holding U+2029 or a form feed keeps one number.
    setPlainText(TextViewRows::fromLines(lines).text);
    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat blockFormat;
    blockFormat.setBottomMargin(4);
    cursor.mergeBlockFormat(blockFormat);
    verticalScrollBar()->setValue(scrolled);
    horizontalScrollBar()->setValue(horizontal);
    m_gutter->update();
}

void TransferLogView::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    const QRect contents = contentsRect();
    m_gutter->setGeometry(contents.left(), contents.top(), outerPadding + gutterWidth + gutterSpacing,
                          contents.height());
}

void TransferLogView::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    // The null test covers a palette change that arrives before the constructor has made the
    // highlighter.
    if (event->type() == QEvent::PaletteChange && m_highlighter) m_highlighter->rehighlight();
}

void TransferLogView::forEachVisibleNumber(const std::function<void(int, const QRect&)>& numbered) const {
    const QFontMetrics lineMetrics(font());
    // A document has one block even when it is empty. The bound by m_lines keeps a number 1 from
    // appearing when there are no lines.
    for (QTextBlock block = firstVisibleBlock(); block.isValid() && block.blockNumber() < m_lines.size();
         block = block.next()) {
        const QRectF geometry = blockBoundingGeometry(block).translated(contentOffset());
        // Block positions count from the viewport's top, which lies outerPadding below the
        // gutter's: a block at 0 gets its number at 14.
        const int top = int(geometry.top()) + outerPadding;
        // Blocks run from top to bottom, so once one starts below the gutter the rest do too.
        if (top > m_gutter->height()) break;
        // The box is one row of the text font high, not the whole block. The number of a wrapped
        // line stays at its first row, and the smaller gutter digits are centred on that row.
        numbered(block.blockNumber() + 1, QRect(outerPadding, top, gutterWidth, lineMetrics.height()));
    }
}

QList<int> TransferLogView::visibleLineNumbers() const {
    QList<int> numbers;
    forEachVisibleNumber([&](int number, const QRect&) { numbers.append(number); });
    return numbers;
}

void TransferLogView::paintGutter(QPaintEvent*) {
    // Qt lets a painter open on a widget only during that widget's own paint event, so this must
    // be called from the gutter's paintEvent alone; elsewhere, call update() on the gutter.
    QPainter painter(m_gutter);
    painter.fillRect(m_gutter->rect(), palette().color(QPalette::Base));
    painter.setFont(DesignFonts::monospaced(10));
    painter.setPen(ForegroundStyle::tertiary(palette()));
    forEachVisibleNumber([&](int number, const QRect& box) {
        painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, QString::number(number));
    });
}
