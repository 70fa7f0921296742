/*
 * Paints the conflict's segments as rows of one canvas instead of a widget per card. layoutRows
 * measures every segment, notes its index in m_rowSegments and places the custom text editors;
 * paintRow then looks up that index, paints the matching box or card and registers the clickable
 * areas. Clicks change the session, and a relayout follows from its changed signal, connected
 * where the canvas is created. Painting works out the heights again from the same terms as the
 * layout, so a change to one needs the same change in the other. Layout must run first, as it sets
 * the code font and line height that painting uses.
 */
#include "UI/ConflictResolution/HunkCardsCanvas.h"

#include "Core/GitEngine/TextViewRows.h"
#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "UI/ConflictResolution/ConflictPainting.h"
#include "UI/ConflictResolution/ConflictResolverSession.h"
#include "UI/ConflictResolution/StageSummaryCard.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/RowText.h"
#include "UI/DesignSystem/TextContrast.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

using namespace ConflictResolverRules;
using Choice = ConflictResolutionChoice;

namespace {

// The inset is the margin at the sides, top and bottom. The spacing is the gap below a row and is
// counted in that row's height.
constexpr qreal inset = 16;
constexpr qreal spacing = 10;
constexpr qreal headerHeight = 34;
constexpr qreal paneTitleHeight = 21;

QColor purple() { return StandardColors::color(StandardColors::Name::purple); }
QColor orange() { return StandardColors::color(StandardColors::Name::orange); }

QFont boxFont() { return DesignFonts::monospaced(11.5); }
// Shared by layoutRows and paintCommonBox, so the measured box fits the lines drawn in it.
qreal boxLine() { return QFontMetricsF(boxFont()).height() + 2; }

// The lines a box of unchanged text shows, each drawn as one row, from row `firstRow` on and at most
// `rowCount` of them: a long run folds to its first and last three lines. A line's CR before its line feed is
// its ending; any other character a drawn text would break at or hide is shown as its mark.
QStringList boxLines(QStringView text, bool fold, int firstRow, int rowCount) {
    QStringList lines;
    for (const DisplayLine& line : displayLines(text, fold, firstRow, rowCount)) {
        // A line without a number stands for a fold. A run of 40 lines folded to its first and
        // last three gives a marker for 34 unchanged lines.
        if (!line.number) {
            lines.append(QStringLiteral("   \u00B7\u00B7\u00B7 %1 unchanged lines \u00B7\u00B7\u00B7").arg(line.hiddenLines));
            continue;
        }
        QStringView shown = line.text;
        if (shown.endsWith(u'\r')) shown.chop(1);
        lines.append(TextViewRows::oneRow(shown));
    }
    return lines;
}

// Line feeds plus one give the line count, so empty text counts as one line. With a line height of
// 18, four lines need 84 and are raised to 90, ten need 192 and keep it, and eleven need 210 and
// are cut to 200.
qreal customEditorHeight(const ConflictBlock& block, qreal line) {
    return std::clamp((block.customContent.count(u'\n') + 1) * line + 12, 90.0, 200.0);
}

}  // namespace

HunkCardsCanvas::HunkCardsCanvas(ConflictResolverSession& session, QWidget* parent)
    : PaintedRowsCanvas(parent), m_session(session),
      m_language(detectSyntaxLanguage(QFileInfo(session.filePath()).fileName())) {
    setObjectName(QStringLiteral("hunkCardsCanvas"));
}

// Lists the versions from left to right: ours, the base if wanted, then theirs. Ours and theirs
// are tested separately against the choice, so both can be marked as chosen at once.
QList<HunkCardsCanvas::Pane> HunkCardsCanvas::panes(const ConflictBlock& block) const {
    QList<Pane> result{{QStringLiteral("Current (") + block.oursLabel + u')', block.oursContent, KelvoTheme::cobalt(),
                        includesOurs(block.choice)}};
    // The base needs both the session's setting and a block that has one; the second test also
    // guards the dereference.
    if (m_session.showBaseStages() && block.baseContent)
        result.append({QStringLiteral("Base (Ancestor)"), *block.baseContent, orange(), block.choice == Choice::base});
    result.append({QStringLiteral("Incoming (") + block.theirsLabel + u')', block.theirsContent, purple(),
                   includesTheirs(block.choice)});
    return result;
}

// The tallest version sets the height for the whole card. At a code line of 18, a version with
// four line feeds counts five lines and needs 21 + 4 + 90 + 10 = 125. An empty version still takes
// one line, and so does the empty rest after a final line feed.
qreal HunkCardsCanvas::panesHeight(const ConflictBlock& block) const {
    qreal tallest = 0;
    for (const Pane& pane : panes(block))
        tallest = std::max(tallest, paneTitleHeight + 4 + (pane.content.count(u'\n') + 1) * m_codeLine + 10);
    return tallest;
}

QList<PaintedRowsCanvas::Row> HunkCardsCanvas::layoutRows(qreal width) {
    // Set first because panesHeight and customEditorHeight below depend on the line height, and
    // read again on each layout so that a new font size takes effect.
    m_codeFont = DesignFonts::monospaced(m_session.fontSize());
    m_codeLine = QFontMetricsF(m_codeFont).height() + 3;
    QList<Row> rows;
    // Runs parallel to the rows: each append to one list must be matched by an append to the
    // other, or paintRow would paint the wrong segment.
    m_rowSegments.clear();
    qreal top = inset;
    const Segments& segments = m_session.segments();
    const qreal contentWidth = width - 2 * inset;
    const qreal commonLine = boxLine();
    // The summary card appears only when loading is done and no conflict block is found. The
    // loaded test keeps it from showing up early, while the count may be zero simply because
    // nothing has been read.
    if (m_session.conflictCount() == 0 && m_session.isLoaded()) {
        const qreal card = StageSummaryCard::height(contentWidth) + spacing;
        rows.append({top, card, QUuid()});
        // The summary row has no segment, and -1 marks it for paintRow.
        m_rowSegments.append(-1);
        top += card;
    }
    for (int index = 0; index < segments.size(); ++index) {
        qreal height = 0;
        if (const auto* block = std::get_if<ConflictBlock>(&segments[index].content)) {
            // The 1 is the hairline between the header and the panes.
            height = headerHeight + 1 + panesHeight(*block);
            if (block->choice == Choice::custom) {
                const qreal editor = customEditorHeight(*block, m_codeLine);
                // Below the panes come a hairline of 1, a gap of 10, the caption of 16 and a gap
                // of 4, then the editor. paintCard draws the hairline and caption at these same
                // offsets, so the real editor widget lands just under its caption.
                const QRectF rect(inset + 10, top + height + 1 + 10 + 16 + 4, contentWidth - 20, editor);
                placeEditor(block->id, rect, block->customContent, DesignFonts::monospaced(12),
                            [this, index](const QString& text) { m_session.setCustomContent(index, text); },
                            EditableText::Extent::lines);
                // The same terms plus a bottom margin of 10: an editor 90 high makes the card 131
                // taller.
                height += 1 + 10 + 16 + 4 + editor + 10;
            }
        } else {
            // Folds take one line each. Six numbered lines and one fold at a line height of 20
            // make 7 * 20 + 12 = 152. The line count comes from the session's output, so the text
            // need not be scanned here.
            const DisplayLineCount shown =
                displayLineCount(m_session.output().lineCount(index), m_session.collapseUnchanged());
            height = (shown.numbered + shown.folds) * commonLine + 12;
        }
        rows.append({top, height + spacing, segments[index].id()});
        m_rowSegments.append(index);
        top += height + spacing;
    }
    // The last row already ends with the spacing of 10; adding 6 makes the bottom margin equal to
    // the inset of 16 at the top.
    if (!rows.isEmpty()) rows.last().height += inset - spacing;
    return rows;
}

// Chooses what to paint from the index stored by layoutRows. The row's rectangle includes the gap
// below it, so the painters take off the spacing or work out their own height.
void HunkCardsCanvas::paintRow(QPainter& painter, int row, const QRectF& rect) {
    const QRectF content(rect.left() + inset, rect.top(), rect.width() - 2 * inset, rect.height());
    // The default of -2 keeps a row that is not in the list apart from the summary row's -1, and
    // the range test below then drops it.
    const int segmentIndex = m_rowSegments.value(row, -2);
    if (segmentIndex == -1) {
        const auto buttons = StageSummaryCard::paint(painter, content.adjusted(0, 0, 0, -spacing), palette(),
                                                     m_session.document().value_or(ConflictFileDocument{}));
        // The click areas come from the rectangles just painted, so they match the buttons on
        // screen.
        addHitRegion(buttons.useOurs, [this] { m_session.useStage(true); });
        addHitRegion(buttons.useTheirs, [this] { m_session.useStage(false); });
        return;
    }
    // Rows and segments are separate lists, so an index noted at layout is checked against the
    // session's present segments before use.
    if (segmentIndex < 0 || segmentIndex >= m_session.segments().size()) return;
    const auto& segment = m_session.segments()[segmentIndex];
    if (const auto* common = std::get_if<ConflictFileDocument::ConflictSegment::Common>(&segment.content))
        paintCommonBox(painter, segmentIndex, common->text(), content);
    else
        paintCard(painter, segmentIndex, content);
}

// Paints one unchanged run, using the same line count and collapse setting as layoutRows for its
// height.
void HunkCardsCanvas::paintCommonBox(QPainter& painter, int segmentIndex, QStringView text, const QRectF& rect) {
    const qreal line = boxLine();
    const DisplayLineCount shown = displayLineCount(m_session.output().lineCount(segmentIndex), m_session.collapseUnchanged());
    const QRectF box(rect.left(), rect.top(), rect.width(), (shown.numbered + shown.folds) * line + 12);
    // A box of a run shown whole can be far taller than the view: only its lines that meet the painted area
    // are made.
    const LineWindow rows = exposedLines(box.top() + 6, line);
    const QStringList lines = boxLines(text, m_session.collapseUnchanged(), rows.first, rows.count);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(box, 6, 6);
    painter.fillPath(shape, KelvoTheme::withOpacity(ForegroundStyle::primary(palette()), 0.025));
    painter.setFont(boxFont());
    painter.setPen(ForegroundStyle::secondary(palette()));
    const QFontMetrics metrics(boxFont());
    // Skipped lines still take up their room: with a first visible line of 100 and a line height
    // of 20, drawing starts 2006 below the top of the box.
    qreal y = box.top() + 6 + rows.first * line;
    for (const QString& shownLine : lines) {
        painter.drawText(QRectF(box.left() + 12, y, box.width() - 24, line), Qt::AlignVCenter | Qt::AlignLeft,
                         RowText::elided(shownLine, metrics, Qt::ElideRight, int(box.width() - 24)));
        y += line;
    }
    painter.restore();
}

// Expects the segment to hold a conflict block, since std::get throws otherwise; paintRow has
// already sent the common runs elsewhere.
void HunkCardsCanvas::paintCard(QPainter& painter, int segmentIndex, const QRectF& rect) {
    const ConflictBlock block = std::get<ConflictBlock>(m_session.segments()[segmentIndex].content);
    const QPalette& colors = palette();
    const bool resolved = block.choice != Choice::unresolved;
    const QColor status = resolved ? KelvoTheme::aquamarine() : KelvoTheme::coralSignal();
    // Repeats the sum from layoutRows without the spacing, so the card ends where the gap to the
    // next row begins.
    qreal cardHeight = headerHeight + 1 + panesHeight(block);
    if (block.choice == Choice::custom) cardHeight += 1 + 10 + 16 + 4 + customEditorHeight(block, m_codeLine) + 10;
    const QRectF card(rect.left(), rect.top(), rect.width(), cardHeight);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(card, 9, 9);
    // The header, the pane fills and the editor's backdrop are plain rectangles; the clip rounds
    // them off at the card's corners.
    painter.setClipPath(shape);

    const QRectF header(card.left(), card.top(), card.width(), headerHeight);
    painter.fillRect(header, KelvoTheme::withOpacity(status, 0.08));
    ConflictPainting::paintBlockTitle(painter, header, block, status, colors,
                                      {.symbolSide = 14, .textLeft = 34, .titleSize = 12, .linesSize = 11,
                                       .badgeSize = 10.5, .linesFormat = QStringLiteral("Lines %1\u2013%2")});

    QList<ConflictPainting::ChoiceButton> buttons{{QStringLiteral("Ours"), Choice::ours, KelvoTheme::cobalt()},
                                                 {QStringLiteral("Theirs"), Choice::theirs, purple()},
                                                 {QStringLiteral("Both"), Choice::both, KelvoTheme::aquamarine()}};
    // Depends only on the block having a base, not on the session showing base panes, so the base
    // can be chosen while its pane is hidden.
    if (block.baseContent) buttons.append({QStringLiteral("Base"), Choice::base, orange()});
    buttons.append({QStringLiteral("Edit"), Choice::custom, ForegroundStyle::secondary(colors)});
    const QList<QRectF> rects =
        ConflictPainting::paintChoiceRow(painter, buttons, header.right() - 12, header.center().y(), 5, block.choice,
                                         palette().color(QPalette::Base));
    // The rectangles are matched to the buttons by position. The choice is copied into the lambda
    // because the button list ends with this method.
    for (qsizetype index = 0; index < buttons.size(); ++index)
        addHitRegion(rects[index], [this, choice = buttons[index].choice, segmentIndex] {
            m_session.chooseForBlock(choice, segmentIndex);
        });

    const QColor hairline = KelvoTheme::withOpacity(ForegroundStyle::primary(colors), 0.12);
    qreal y = header.bottom();
    painter.fillRect(QRectF(card.left(), y, card.width(), 1), hairline);
    y += 1;
    const QList<Pane> sidePanes = panes(block);
    // Never divides by zero, as panes returns at least ours and theirs. A card 900 wide gives two
    // panes 450 each, or three panes 300 each with the base.
    const qreal paneWidth = card.width() / sidePanes.size();
    const qreal paneTop = y;
    for (int index = 0; index < sidePanes.size(); ++index) {
        const Pane& pane = sidePanes[index];
        const int lineCount = int(pane.content.count(u'\n')) + 1;
        // This height follows the pane's own text, so the tint of a short chosen pane can end
        // above the bottom of a taller neighbour.
        const QRectF paneRect(card.left() + index * paneWidth, paneTop, paneWidth,
                              paneTitleHeight + 4 + lineCount * m_codeLine + 10);
        const QColor chosenFill = KelvoTheme::withOpacity(pane.accent, 0.08);
        if (pane.isChosen) painter.fillRect(paneRect, chosenFill);
        painter.setPen(Qt::NoPen);
        painter.setBrush(pane.accent);
        painter.drawEllipse(QRectF(paneRect.left() + 10, paneRect.top() + 7 + 4, 6, 6));
        const QFont paneFont = DesignFonts::system(10.5, QFont::DemiBold);
        painter.setFont(paneFont);
        // The accent itself can be too dark to read on a dark card (cobalt) or too light on a light one.
        const QColor base = colors.color(QPalette::Base);
        painter.setPen(TextContrast::readable(pane.accent, pane.isChosen ? TextContrast::laidOver(chosenFill, base) : base));
        // Of the 50 taken off the width, 21 lie left of the title and 29 right of it, which keeps
        // it clear of the check mark that starts 22 from the right edge.
        const QRectF titleRect(paneRect.left() + 21, paneRect.top() + 7, paneRect.width() - 50, 14);
        painter.drawText(titleRect, Qt::AlignVCenter | Qt::AlignLeft,
                         RowText::elided(pane.title, QFontMetricsF(paneFont), Qt::ElideMiddle, titleRect.width()));
        if (pane.isChosen)
            ConflictPainting::paintSymbol(painter, QRectF(paneRect.right() - 22, paneRect.top() + 7, 12, 12),
                                          u"checkmark.circle.fill", KelvoTheme::aquamarine());
        // A side can be far taller than the view: only its lines that meet the painted area are made.
        const LineWindow rows = exposedLines(paneRect.top() + paneTitleHeight + 4, m_codeLine);
        qreal lineTop = paneRect.top() + paneTitleHeight + 4 + rows.first * m_codeLine;
        const QColor codeGround = pane.isChosen ? TextContrast::laidOver(chosenFill, base) : base;
        // Folding is off here because panesHeight counts every line; folded text would no longer
        // line up with the measured height.
        for (const DisplayLine& line : displayLines(pane.content, false, rows.first, rows.count)) {
            ConflictPainting::paintCodeLine(painter, m_codeFont, QPointF(paneRect.left() + 10, lineTop), m_codeLine,
                                            line.text, m_language, colors, codeGround, paneRect.right() - 10);
            lineTop += m_codeLine;
        }
        // The divider uses the tallest pane's height so that it reaches the bottom beside shorter
        // text. The first pane needs none, as the card's border is there.
        if (index > 0) painter.fillRect(QRectF(paneRect.left(), paneTop, 1, panesHeight(block)), hairline);
    }
    y = paneTop + panesHeight(block);

    // Paints only the backdrop and the caption. The text editor over them is a widget that
    // layoutRows has placed.
    if (block.choice == Choice::custom) {
        painter.fillRect(QRectF(card.left(), y, card.width(), 1), hairline);
        y += 1;
        painter.fillRect(QRectF(card.left(), y, card.width(), card.bottom() - y),
                         KelvoTheme::withOpacity(colors.color(QPalette::AlternateBase), 0.35));
        painter.setFont(DesignFonts::system(11, QFont::DemiBold));
        painter.setPen(ForegroundStyle::secondary(colors));
        painter.drawText(QRectF(card.left() + 10, y + 10, 300, 16), Qt::AlignVCenter | Qt::AlignLeft,
                         QStringLiteral("Custom Resolution"));
    }
    // The outline is drawn last, over the fills and free of the clip. The inset of 0.5 keeps a pen
    // 1 wide inside the card's edge instead of straddling it.
    painter.setClipping(false);
    painter.setPen(QPen(KelvoTheme::withOpacity(status, 0.45), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), 9, 9);
    painter.restore();
}
