/*
 * Lays out and paints a conflicted file as rows of three columns, ours, merged and theirs.
 * layoutRows walks the session's segments, sizes a row for each, places the editors of custom
 * blocks and fills m_metrics and m_rowSegments; paintRow then reads both, so layout has to come
 * before painting. The painters work out bands and columns again from the same constants and
 * conditions, so a height changed in layoutRows has to change in the painter too. Painting also
 * registers the hit regions, whose callbacks pass clicks to the session, and the session's
 * outputChanged signal asks for a repaint.
 */
#include "UI/ConflictResolution/ThreeWayConflictCanvas.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "UI/ConflictResolution/ConflictPainting.h"
#include "UI/ConflictResolution/ConflictResolverSession.h"
#include "UI/ConflictResolution/MergeFlowRibbon.h"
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

// A line number, in the small monospaced face, on `ground`.
QColor lineNumberColor(const QPalette& palette, const QColor& ground) {
    // The callers pass a ground already put together by laidOver, because the column tints are
    // translucent and contrast has to be judged against the colour really behind the number.
    return TextContrast::readable(ForegroundStyle::tertiary(palette), ground, TextContrast::targetForSmallText);
}

// Taken twice per conflict row, above and below: layoutRows adds it to the height and
// paintConflictRow trims it off again.
constexpr qreal rowPadding = 4;
constexpr qreal headerHeight = 30;
// The band is painted one unit shorter than this, which leaves a thin gap above whatever follows
// it.
constexpr qreal rationaleHeight = 25;
// The least height of an unresolved block's columns, enough for the symbol and two lines of text
// that paintConflictRow centres there.
constexpr qreal placeholderHeight = 94;

QColor purple() { return StandardColors::color(StandardColors::Name::purple); }
QColor orange() { return StandardColors::color(StandardColors::Name::orange); }
QColor teal() { return StandardColors::color(StandardColors::Name::teal); }

// Counts separators plus one, so empty text gives 1 and "a\nb" gives 2. A side with no text
// therefore still keeps a line's height.
int lineCount(const QString& text) { return int(text.count(u'\n')) + 1; }

// A base can be present and yet hold no lines. The ancestor band needs this stricter test, while
// the Base button asks just whether baseContent is set.
bool hasBaseText(const ConflictBlock& block) { return block.baseContent && hasLines(*block.baseContent); }

QString foldMarker(int hidden) {
    return QStringLiteral("\u00B7\u00B7\u00B7 %1 unchanged lines (toggle Fold Context to expand) \u00B7\u00B7\u00B7").arg(hidden);
}

}  // namespace

// The session is kept by reference and has to outlive the canvas. The syntax language is worked
// out here from the file name, not on each layout or paint.
ThreeWayConflictCanvas::ThreeWayConflictCanvas(ConflictResolverSession& session, QWidget* parent)
    : PaintedRowsCanvas(parent), m_session(session),
      m_language(detectSyntaxLanguage(QFileInfo(session.filePath()).fileName())) {
    setObjectName(QStringLiteral("threeWayConflictCanvas"));
    // Typing in a custom block changes no row's height, yet moves every later line of the merged file.
    connect(&session, &ConflictResolverSession::outputChanged, this, qOverload<>(&QWidget::update));
}

// Two ribbons of fixed width come off first and the rest is split in three. Were a ribbon 40 wide,
// a row of 980 would give columns of 300: ours 0 to 300, merged 340 to 640, theirs 680 to 980.
// Layout uses this for the editor and painting for the columns, which keeps the editor over the
// merged column.
ThreeWayConflictCanvas::Columns ThreeWayConflictCanvas::columns(qreal left, qreal width, qreal top, qreal height) {
    const qreal column = (width - 2 * MergeFlowRibbon::width) / 3;
    Columns result;
    result.ours = QRectF(left, top, column, height);
    result.leftRibbon = QRectF(result.ours.right(), top, MergeFlowRibbon::width, height);
    result.merged = QRectF(result.leftRibbon.right(), top, column, height);
    result.rightRibbon = QRectF(result.merged.right(), top, MergeFlowRibbon::width, height);
    // Theirs takes what remains up to left + width instead of another third, so rounding can't
    // leave a sliver at the right edge.
    result.theirs = QRectF(result.rightRibbon.right(), top, width - result.rightRibbon.right() + left, height);
    return result;
}

// Gives the height shared by the three columns, the taller of the longer side and the merged cell.
// With a code line of 20, sides of 3 and 5 lines need 5 * 20 + 8 = 108, which beats the
// placeholder's 94; with 2 lines at most the sides need 48 and the placeholder decides.
qreal ThreeWayConflictCanvas::conflictColumnsHeight(const ConflictBlock& block, int segmentIndex) const {
    const int sides = std::max(lineCount(block.oursContent), lineCount(block.theirsContent));
    qreal merged = 0;
    // The custom height depends on the sides, not on the typed text: 4 lines give 72, raised to
    // 84, and 5 give 90, before 12 is added for the editor's inset of 6 above and below. In the
    // other cases the 8 is the margin of 4 above and below the lines.
    if (block.choice == Choice::unresolved)
        merged = placeholderHeight;
    else if (block.choice == Choice::custom)
        merged = std::max(18.0 * sides, 84.0) + 12;
    else  // a block resolved to no line keeps one line's room
        merged = std::max(m_session.output().lineCount(segmentIndex), 1) * m_metrics.codeLine + 8;
    return std::max(sides * m_metrics.codeLine + 8, merged);
}

// Builds rows from top to bottom with no gaps, each top being the previous top plus its height.
// Fonts are measured first because the height sums below, conflictColumnsHeight and later the
// painters all read m_metrics.
QList<PaintedRowsCanvas::Row> ThreeWayConflictCanvas::layoutRows(qreal width) {
    const qreal fontSize = m_session.fontSize();
    m_metrics.code = DesignFonts::monospaced(fontSize);
    // Unchanged text is half a point smaller than code but not below 10.5: a size of 13 gives
    // 12.5, and 11 or less gives 10.5.
    m_metrics.common = DesignFonts::monospaced(std::max(fontSize - 0.5, 10.5));
    m_metrics.codeLine = QFontMetricsF(m_metrics.code).height() + 4;
    m_metrics.commonLine = QFontMetricsF(m_metrics.common).height() + 3;

    QList<Row> rows;
    // This list runs parallel to rows: whatever appends to one has to append to the other, or
    // paintRow will draw the wrong segment.
    m_rowSegments.clear();
    qreal top = 0;
    const Segments& segments = m_session.segments();
    // The summary card appears when a loaded file has no conflict blocks; the loaded test keeps it
    // away before there is a document. The 32 covers the margin of 16 on each side that paintRow
    // takes off again. Rows for the segments still follow it.
    if (m_session.conflictCount() == 0 && m_session.isLoaded()) {
        const qreal card = StageSummaryCard::height(width - 32) + 32;
        rows.append({top, card, QUuid()});
        m_rowSegments.append(-1);
        top += card;
    }
    for (int index = 0; index < segments.size(); ++index) {
        qreal height = 0;
        QUuid id = segments[index].id();
        if (const auto* block = std::get_if<ConflictBlock>(&segments[index].content)) {
            // The parts are added in the order paintConflictRow draws them: header, rationale,
            // ancestor band, columns.
            height = rowPadding + headerHeight;
            if (m_session.aiRationale(block->id)) height += rationaleHeight;
            // Room for a title of 20, the lines and 5 below them: three lines of 18 make 20 + 54 +
            // 5 = 79. paintConflictRow repeats this sum and its condition, and the two have to
            // stay equal.
            if (m_session.showBaseStages() && hasBaseText(*block))
                height += 20 + lineCount(*block->baseContent) * m_metrics.commonLine + 5;
            // At this point height covers just the parts above the columns, so this has to be
            // taken before the columns' own height is added.
            const qreal columnsTop = top + height;
            const qreal columnsHeight = conflictColumnsHeight(*block, index);
            height += columnsHeight + rowPadding;
            if (block->choice == Choice::custom) {
                // The editor needs its place in canvas coordinates during layout, so the merged
                // column is computed here as the painter will compute it, then inset by 6.
                const QRectF merged = columns(0, width, columnsTop, columnsHeight).merged.adjusted(6, 6, -6, -6);
                // The editor is tied to the block's id, while its callback writes back by segment
                // index.
                placeEditor(block->id, merged, block->customContent, m_metrics.code,
                            [this, index](const QString& text) { m_session.setCustomContent(index, text); },
                            EditableText::Extent::lines);
            }
        } else {
            // A fold marker stands 8 taller than a text line, as in paintCommonRow: 6 numbered
            // lines and one fold at a line height of 18 take 108 + 26 = 134.
            const DisplayLineCount shown =
                displayLineCount(m_session.output().lineCount(index), m_session.collapseUnchanged());
            height += shown.numbered * m_metrics.commonLine + shown.folds * (m_metrics.commonLine + 8);
        }
        rows.append({top, height, id});
        m_rowSegments.append(index);
        top += height;
    }
    return rows;
}

void ThreeWayConflictCanvas::paintRow(QPainter& painter, int row, const QRectF& rect) {
    // A row beyond the list yields -2, which can't be mistaken for the card's -1 and is turned
    // away by the range check below.
    const int segmentIndex = m_rowSegments.value(row, -2);
    if (segmentIndex == -1) {
        const auto buttons = StageSummaryCard::paint(painter, rect.adjusted(16, 16, -16, -16), palette(),
                                                     m_session.document().value_or(ConflictFileDocument{}));
        addHitRegion(buttons.useOurs, [this] { m_session.useStage(true); });
        addHitRegion(buttons.useTheirs, [this] { m_session.useStage(false); });
        return;
    }
    // Rows come from the last layout but segments are read live, so an index past the present end
    // is skipped instead of being looked up.
    if (segmentIndex < 0 || segmentIndex >= m_session.segments().size()) return;
    if (std::holds_alternative<ConflictBlock>(m_session.segments()[segmentIndex].content))
        paintConflictRow(painter, segmentIndex, rect);
    else
        paintCommonRow(painter, segmentIndex, rect);
}

void ThreeWayConflictCanvas::paintCommonRow(QPainter& painter, int segmentIndex, const QRectF& rect) {
    // std::get throws on the wrong alternative; paintRow has already sent conflict blocks
    // elsewhere.
    const auto& common = std::get<ConflictFileDocument::ConflictSegment::Common>(m_session.segments()[segmentIndex].content);
    const QPalette& colors = palette();
    const Columns cells = columns(rect.left(), rect.width(), rect.top(), rect.height());
    const QColor primary = ForegroundStyle::primary(colors);
    // The ribbon strips run on through unchanged rows as faint bands with a line at each edge,
    // which keeps the columns visually apart between conflicts.
    for (const QRectF& gutter : {cells.leftRibbon, cells.rightRibbon}) {
        painter.fillRect(gutter, KelvoTheme::withOpacity(primary, 0.03));
        painter.fillRect(QRectF(gutter.left(), gutter.top(), 1, gutter.height()), KelvoTheme::withOpacity(primary, 0.08));
        painter.fillRect(QRectF(gutter.right() - 1, gutter.top(), 1, gutter.height()), KelvoTheme::withOpacity(primary, 0.08));
    }
    // Unchanged lines step back by their smaller font and the bands around them; they are not faded, which
    // would take their texts under what reading them needs.
    const QColor base = colors.color(QPalette::Base);
    const QColor foldFill = KelvoTheme::withOpacity(primary, 0.025);
    // A run shown whole can be far taller than the view: only its lines that meet the painted area are made.
    const bool fold = m_session.collapseUnchanged();
    // This starting window leaves y at the row's top. It stays so when there are folds, because a
    // fold is taller than a line and first * commonLine would then give the wrong position.
    LineWindow rows{0, -1};
    if (displayLineCount(m_session.output().lineCount(segmentIndex), fold).folds == 0)
        rows = exposedLines(rect.top(), m_metrics.commonLine);
    // Skipped lines still take their room: when the first exposed line is index 100 and lines are
    // 18 high, painting starts 1800 below the row's top.
    qreal y = rect.top() + rows.first * m_metrics.commonLine;
    for (const DisplayLine& line : displayLines(common.text(), fold, rows.first, rows.count)) {
        // A line without a number is a fold marker, drawn in the three code columns; y then moves
        // by the taller fold height that layoutRows counted.
        if (!line.number) {
            const qreal height = m_metrics.commonLine + 8;
            painter.setFont(DesignFonts::system(std::max(m_session.fontSize() - 1.5, 10.0), QFont::Medium));
            painter.setPen(TextContrast::onFill(ForegroundStyle::tertiary(colors), foldFill, base));
            for (const QRectF& column : {cells.ours, cells.merged, cells.theirs}) {
                const QRectF band(column.left(), y, column.width(), height);
                painter.fillRect(band, foldFill);
                painter.drawText(band, Qt::AlignCenter, foldMarker(line.hiddenLines));
            }
            y += height;
            continue;
        }
        for (const QRectF& column : {cells.ours, cells.merged, cells.theirs})
            ConflictPainting::paintCodeLine(painter, m_metrics.common, QPointF(column.left() + 10, y), m_metrics.commonLine,
                                            line.text, m_language, colors, base, column.right() - 4);
        y += m_metrics.commonLine;
    }
}

// The strip is filled from the right: the AI button is placed first because its left edge sets
// where the choice buttons have to end.
void ThreeWayConflictCanvas::paintHeaderButtons(QPainter& painter, const ConflictBlock& block, int segmentIndex,
                                                const QRectF& strip) {
    QList<ConflictPainting::ChoiceButton> buttons{{QStringLiteral("Ours"), Choice::ours, KelvoTheme::cobalt()},
                                                 {QStringLiteral("Theirs"), Choice::theirs, purple()},
                                                 {QStringLiteral("Ours + Theirs"), Choice::both, KelvoTheme::aquamarine()},
                                                 {QStringLiteral("Theirs + Ours"), Choice::bothReverse, teal()}};
    if (block.baseContent) buttons.append({QStringLiteral("Base"), Choice::base, orange()});
    buttons.append({QStringLiteral("Edit"), Choice::custom, ForegroundStyle::secondary(palette())});

    // The AI button stands last, at the trailing edge; the choices run to its left.
    const bool resolving = m_session.isResolving(block.id);
    const QFont aiFont = DesignFonts::system(10.5, QFont::DemiBold);
    const QString aiTitle = QStringLiteral("AI Resolve");
    // The title is drawn 20 in from the left, past the symbol's 7 + 10, and 6 in from the right.
    // Adding 30 to its width covers those 26 and leaves 4 to spare.
    const qreal aiWidth = QFontMetricsF(aiFont).horizontalAdvance(aiTitle) + 16 + 14;
    // The height is borrowed from the choice buttons so that the whole row lines up.
    const qreal buttonHeight = ConflictPainting::choiceButtonSize(aiTitle).height();
    const QRectF ai(strip.right() - 12 - aiWidth, strip.center().y() - buttonHeight / 2, aiWidth, buttonHeight);
    // Saved so that the dimming of a running request and the white pen end with this button and
    // don't reach the choices painted afterwards.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (resolving) painter.setOpacity(0.6);
    // Each stop deep enough for the white title and symbol; the colours between them are no lighter.
    QLinearGradient gradient(ai.topLeft(), ai.topRight());
    gradient.setColorAt(0, TextContrast::readable(purple(), Qt::white));
    gradient.setColorAt(1, TextContrast::readable(KelvoTheme::cobalt(), Qt::white));
    QPainterPath aiShape;
    aiShape.addRoundedRect(ai, 5, 5);
    painter.fillPath(aiShape, gradient);
    ConflictPainting::paintSymbol(painter, QRectF(ai.left() + 7, ai.center().y() - 5, 10, 10),
                                  resolving ? u"hourglass" : u"sparkles", Qt::white);
    painter.setFont(aiFont);
    painter.setPen(Qt::white);
    painter.drawText(ai.adjusted(20, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft, aiTitle);
    painter.restore();
    // The region is registered even while this block is being resolved, but with its last argument
    // false, in step with the dimmed look.
    addHitRegion(ai, [this, segmentIndex] { m_session.resolveBlockWithAI(segmentIndex); },
                 QStringLiteral("Resolve this conflict with AI (editable result in center column)"), {}, !resolving);

    // The rectangles are matched to buttons by index in the loop below, so both lists have to keep
    // the same order and length.
    const QList<QRectF> rects =
        ConflictPainting::paintChoiceRow(painter, buttons, ai.left() - 8, strip.center().y(), 4, block.choice,
                                         palette().color(QPalette::Base));
    // The choice is captured by value because the button list is local and gone by the time of a
    // click.
    for (qsizetype index = 0; index < buttons.size(); ++index)
        addHitRegion(rects[index], [this, choice = buttons[index].choice, segmentIndex] {
            m_session.chooseForBlock(choice, segmentIndex);
        });
}

// Paints from top to bottom with y as the running edge, taking the optional bands under the same
// conditions as layoutRows. The order of addHitRegion calls matters as well, since regions added
// later take clicks from those beneath.
void ThreeWayConflictCanvas::paintConflictRow(QPainter& painter, int segmentIndex, const QRectF& rowRect) {
    const ConflictBlock block = std::get<ConflictBlock>(m_session.segments()[segmentIndex].content);
    const QPalette& colors = palette();
    const bool resolved = block.choice != Choice::unresolved;
    const QColor status = resolved ? KelvoTheme::aquamarine() : KelvoTheme::coralSignal();
    // Two numberings are in use: position counts conflict blocks and drives focus, while
    // segmentIndex counts unchanged runs too and drives choices. In a file of run, conflict, run,
    // conflict, the last block has segment index 3 and position 1. A negative position is raised
    // to 0.
    const int position = std::max(m_session.output().blockPosition(segmentIndex), 0);
    const bool focused = position == m_session.focusedConflictIndex();
    // A click anywhere on the row focuses it; the buttons added later take their own clicks.
    addHitRegion(rowRect, [this, position] { m_session.setFocusedConflictIndex(position); });

    const QRectF rect = rowRect.adjusted(0, rowPadding, 0, -rowPadding);
    qreal y = rect.top();
    const QRectF strip(rect.left(), y, rect.width(), headerHeight);
    painter.fillRect(strip, KelvoTheme::withOpacity(status, focused ? 0.14 : 0.08));
    ConflictPainting::paintBlockTitle(painter, strip, block, status, colors,
                                      {.symbolSide = 13, .textLeft = 32, .titleSize = 11.5, .linesSize = 10.5,
                                       .badgeSize = 10, .linesFormat = QStringLiteral("L%1\u2013%2")});
    paintHeaderButtons(painter, block, segmentIndex, strip);
    y += headerHeight;

    if (const auto rationale = m_session.aiRationale(block.id)) {
        const QRectF band(rect.left(), y, rect.width(), rationaleHeight - 1);
        const QColor bandFill = KelvoTheme::withOpacity(purple(), 0.08);
        painter.fillRect(band, bandFill);
        ConflictPainting::paintSymbol(painter, QRectF(band.left() + 12, band.center().y() - 5.5, 11, 11), u"sparkles", purple());
        const QString label = rationale->usedLLM ? QStringLiteral("AI Merge:") : QStringLiteral("Smart Merge:");
        painter.setFont(DesignFonts::system(10.5, QFont::DemiBold));
        painter.setPen(ForegroundStyle::signal(purple(), colors, bandFill));
        painter.drawText(band.adjusted(30, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, label);
        // Measured while the painter still holds the label's bold font; after the next setFont the
        // width would be that of another face.
        const qreal labelWidth = QFontMetricsF(painter.font()).horizontalAdvance(label);
        painter.setFont(DesignFonts::system(11));
        painter.setPen(ForegroundStyle::secondary(colors));
        // The text begins 7 after the label and ends 12 before the edge: a label 60 wide puts it
        // at 30 + 60 + 7 = 97. It is elided to exactly this width.
        const QRectF textRect = band.adjusted(30 + labelWidth + 7, 0, -12, 0);
        painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                         RowText::elided(rationale->text, QFontMetricsF(painter.font()), Qt::ElideRight,
                                         textRect.width()));
        y += rationaleHeight;
    }

    if (m_session.showBaseStages() && hasBaseText(block)) {
        const QRectF band(rect.left(), y, rect.width(), 20 + lineCount(*block.baseContent) * m_metrics.commonLine + 5);
        const QColor bandFill = KelvoTheme::withOpacity(orange(), 0.06);
        painter.fillRect(band, bandFill);
        ConflictPainting::paintSymbol(painter, QRectF(band.left() + 12, band.top() + 5, 10, 10), u"clock.arrow.circlepath", orange());
        painter.setFont(DesignFonts::system(10, QFont::DemiBold));
        painter.setPen(ForegroundStyle::signal(orange(), colors, bandFill));
        painter.drawText(QRectF(band.left() + 27, band.top() + 3, 300, 14), Qt::AlignVCenter | Qt::AlignLeft,
                         QStringLiteral("Common Ancestor (:1 Base)"));
        // The lines start 20 below the band's top, under the title, so the exposed window has to
        // be measured from there.
        const LineWindow shown = exposedLines(band.top() + 20, m_metrics.commonLine);
        qreal lineTop = band.top() + 20 + shown.first * m_metrics.commonLine;
        const QColor bandGround = TextContrast::laidOver(bandFill, colors.color(QPalette::Base));
        for (const DisplayLine& line : displayLines(*block.baseContent, false, shown.first, shown.count)) {
            painter.setFont(DesignFonts::monospaced(9.5));
            painter.setPen(lineNumberColor(colors, bandGround));
            // Folding is off for this call, so the number can be read without a test. It counts
            // within the ancestor text, not within the file.
            painter.drawText(QRectF(band.left() + 10, lineTop, 24, m_metrics.commonLine), Qt::AlignRight | Qt::AlignVCenter,
                             QString::number(*line.number));
            ConflictPainting::paintCodeLine(painter, m_metrics.common, QPointF(band.left() + 40, lineTop), m_metrics.commonLine,
                                            line.text, m_language, colors, bandGround, band.right() - 10);
            lineTop += m_metrics.commonLine;
        }
        // QRectF's bottom is top plus height, with no off-by-one as in QRect, so the columns start
        // exactly where layoutRows put them.
        y = band.bottom();
    }

    // The columns take all that is left of the trimmed row, which equals the conflictColumnsHeight
    // that layout added.
    const Columns cells = columns(rect.left(), rect.width(), y, rect.bottom() - y);
    // Both flags can be true at once, as a choice may combine the sides. They deepen the side's
    // fill and switch its ribbon to a check mark.
    const bool oursIn = includesOurs(block.choice);
    const bool theirsIn = includesTheirs(block.choice);
    const QColor oursFill = KelvoTheme::withOpacity(KelvoTheme::cobalt(), oursIn ? 0.13 : 0.05);
    const QColor mergedFill = resolved ? KelvoTheme::withOpacity(KelvoTheme::aquamarine(), 0.11)
                                       : KelvoTheme::withOpacity(KelvoTheme::coralSignal(), 0.08);
    const QColor theirsFill = KelvoTheme::withOpacity(purple(), theirsIn ? 0.13 : 0.05);
    painter.fillRect(cells.ours, oursFill);
    painter.fillRect(cells.merged, mergedFill);
    painter.fillRect(cells.theirs, theirsFill);
    const QColor codeBase = colors.color(QPalette::Base);

    // A side can be far taller than the view: only its lines that meet the painted area are made, with the
    // lines beside them that changed words are marked against.
    const LineWindow sideRows = exposedLines(cells.ours.top() + 4, m_metrics.codeLine);
    const auto shownLines = [&](const QString& text) { return displayLines(text, false, sideRows.first, sideRows.count); };
    const QList<DisplayLine> ours = shownLines(block.oursContent);
    const QList<DisplayLine> theirs = shownLines(block.theirsContent);
    const QList<DisplayLine> base = shownLines(block.baseContent.value_or(QString()));
    const auto paintSide = [&](const QRectF& column, const QList<DisplayLine>& sideLines, const QList<DisplayLine>& other,
                               const QColor& tint, const QColor& fill) {
        const QColor ground = TextContrast::laidOver(fill, codeBase);
        // The offset for skipped lines matches the window's start; the 4 is half of the 8 that
        // conflictColumnsHeight adds.
        qreal lineTop = column.top() + 4 + sideRows.first * m_metrics.codeLine;
        for (int line = 0; line < sideLines.size(); ++line, lineTop += m_metrics.codeLine) {
            // Changed words are marked against the base line when there is one, else the other side's line.
            std::optional<QStringView> paired;
            if (hasBaseText(block) && line < base.size())
                paired = QStringView(base[line].text);
            else if (line < other.size())
                paired = QStringView(other[line].text);
            painter.setFont(DesignFonts::monospaced(9.5));
            painter.setPen(lineNumberColor(colors, ground));
            painter.drawText(QRectF(column.left() + 4, lineTop, 26, m_metrics.codeLine), Qt::AlignRight | Qt::AlignVCenter,
                             QString::number(*sideLines[line].number - 1 + block.startLine));
            ConflictPainting::paintCodeLine(painter, m_metrics.code, QPointF(column.left() + 36, lineTop), m_metrics.codeLine,
                                            sideLines[line].text, m_language, colors, ground, column.right() - 4, paired,
                                            KelvoTheme::withOpacity(tint, 0.3));
        }
    };
    paintSide(cells.ours, ours, theirs, KelvoTheme::cobalt(), oursFill);
    paintSide(cells.theirs, theirs, ours, purple(), theirsFill);

    if (block.choice == Choice::unresolved) {
        const QRectF middle = cells.merged.adjusted(10, 10, -10, -10);
        // At the least height of 94 the inset middle is 74 high and the centre lies 37 down.
        // Capping at 74 holds it there in taller blocks, so the prompt stays near the top and
        // isn't lost halfway down a long conflict.
        const qreal centreY = middle.top() + std::min(middle.height(), placeholderHeight - 20) / 2;
        ConflictPainting::paintSymbol(painter, QRectF(middle.center().x() - 9, centreY - 30, 18, 18),
                                      u"arrow.left.and.right.circle", KelvoTheme::withOpacity(KelvoTheme::coralSignal(), 0.8));
        painter.setFont(DesignFonts::system(11.5, QFont::DemiBold));
        painter.setPen(ForegroundStyle::primary(colors));
        painter.drawText(QRectF(middle.left(), centreY - 8, middle.width(), 18), Qt::AlignCenter,
                         QStringLiteral("Choose Ours, Theirs, or Both"));
        painter.setFont(DesignFonts::system(10.5));
        painter.setPen(ForegroundStyle::secondary(colors));
        painter.drawText(QRectF(middle.left(), centreY + 12, middle.width(), 16), Qt::AlignCenter,
                         QStringLiteral("Click either arrow ribbon or Edit directly"));
    } else if (block.choice != Choice::custom) {
        // A custom block paints no text in this column, because layoutRows has placed its editor
        // there.
        const QString resolvedText = block.resolvedText();
        // A block resolved to no line shows none; the others are numbered as lines of the merged file.
        const LineWindow mergedRows = exposedLines(cells.merged.top() + 4, m_metrics.codeLine);
        const QList<DisplayLine> merged =
            hasLines(resolvedText) ? displayLines(resolvedText, false, mergedRows.first, mergedRows.count) : QList<DisplayLine>();
        // Merged lines carry their number in the whole merged file: with a first line of 57, the
        // block's second line shows 57 + 2 - 1 = 58. A longer result further up therefore changes
        // these numbers.
        const int firstLine = m_session.output().firstLine(segmentIndex);
        qreal lineTop = cells.merged.top() + 4 + mergedRows.first * m_metrics.codeLine;
        const QColor mergedGround = TextContrast::laidOver(mergedFill, codeBase);
        for (const DisplayLine& line : merged) {
            painter.setFont(DesignFonts::monospaced(9.5));
            painter.setPen(lineNumberColor(colors, mergedGround));
            painter.drawText(QRectF(cells.merged.left() + 4, lineTop, 24, m_metrics.codeLine),
                             Qt::AlignRight | Qt::AlignVCenter, QString::number(firstLine + *line.number - 1));
            ConflictPainting::paintCodeLine(painter, m_metrics.code, QPointF(cells.merged.left() + 34, lineTop),
                                            m_metrics.codeLine, line.text, m_language, colors, mergedGround,
                                            cells.merged.right() - 4);
            lineTop += m_metrics.codeLine;
        }
    }

    // The hover keys use the block's id, not its index, and the prefix tells the two ribbons of a
    // block apart.
    const QString leftKey = QStringLiteral("ours:") + block.id.toString();
    const QString rightKey = QStringLiteral("theirs:") + block.id.toString();
    MergeFlowRibbon::paint(painter, cells.leftRibbon, MergeFlowRibbon::Direction::leftToCenter, KelvoTheme::cobalt(),
                           oursIn, hoveredKey() == leftKey, oursIn ? u"checkmark" : u"arrow.right", colors);
    MergeFlowRibbon::paint(painter, cells.rightRibbon, MergeFlowRibbon::Direction::rightToCenter, purple(), theirsIn,
                           hoveredKey() == rightKey, theirsIn ? u"checkmark" : u"arrow.left", colors);
    // The whole strip counts for hover; only the badge takes the click.
    addHitRegion(cells.leftRibbon, [this, position] { m_session.setFocusedConflictIndex(position); }, {}, leftKey);
    addHitRegion(cells.rightRibbon, [this, position] { m_session.setFocusedConflictIndex(position); }, {}, rightKey);
    // The badges are added after the strips so they win the click inside them. They carry the
    // strip's key, so moving the pointer from strip to badge keeps the ribbon highlighted.
    addHitRegion(MergeFlowRibbon::badgeRect(cells.leftRibbon), [this, segmentIndex] { m_session.clickOursRibbon(segmentIndex); },
                 QStringLiteral("Accept Current (Ours) into Merged Result"), leftKey);
    addHitRegion(MergeFlowRibbon::badgeRect(cells.rightRibbon),
                 [this, segmentIndex] { m_session.clickTheirsRibbon(segmentIndex); },
                 QStringLiteral("Accept Incoming (Theirs) into Merged Result"), rightKey);

    // The frame is drawn last, over the fills and ribbons, and spans all three columns.
    const QRectF columnsFrame(cells.ours.left(), cells.ours.top(), rect.width(), cells.ours.height());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (focused)
        painter.setPen(QPen(resolved ? KelvoTheme::withOpacity(KelvoTheme::aquamarine(), 0.65)
                                     : KelvoTheme::withOpacity(KelvoTheme::coralSignal(), 0.75), 1.5));
    else
        painter.setPen(QPen(KelvoTheme::withOpacity(ForegroundStyle::primary(colors), 0.15), 0.75));
    // The inset of 0.75 is half the focused pen's 1.5, which keeps the whole outline inside the
    // columns.
    painter.drawRect(columnsFrame.adjusted(0.75, 0.75, -0.75, -0.75));
    painter.restore();
}
