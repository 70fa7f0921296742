/*
 * Lists a stack's branches and its latest restack steps as one flat list, painted and hit-tested
 * without a widget per row. The model copies both lists from the store on each of two change
 * signals and resets itself; a row's number alone tells which kind it is. The delegate asks the
 * model for that kind, then sizes, paints or handles the row accordingly. Painting, clicks and
 * tooltips take the button rectangles from the same function, so they agree on where a button is.
 */
#include "UI/Stacks/StackSheetRows.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/RowText.h"
#include "UI/DesignSystem/ShapePainting.h"
#include "UI/DesignSystem/SymbolPixmap.h"
#include "UI/DiffViewer/MarkStacks.h"
#include "UI/Sheets/SheetStyle.h"
#include "UI/Support/PlainToolTip.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>
#include <QToolTip>

namespace {

// Heights are fixed per kind of row, so long text is cut to fit and never makes a row grow.
constexpr int nodeRowHeight = 54;
constexpr int logTitleHeight = 36;
constexpr int stepRowHeight = 48;
constexpr int indentStep = 22;
constexpr int buttonHeight = 22;
constexpr int buttonSpacing = 8;

const QString checkoutTitle = QStringLiteral("Checkout");
const QString compareTitle = QStringLiteral("Compare");

QFont buttonFont() { return DesignFonts::system(11.5); }

// The title's width in the button font, with 10 points of room on each side because the title is
// drawn centred.
int buttonWidth(const QString& title) { return QFontMetrics(buttonFont()).horizontalAdvance(title) + 20; }

// Centres the symbol in `column`. The pixmap is requested at the painter's pixel ratio to stay
// sharp, and placed by its device-independent size; its raw pixel size would put it off centre on
// a high-density screen.
void drawSymbol(QPainter& painter, const QString& symbol, const QRectF& column, qreal points, const QColor& color) {
    const QPixmap pixmap =
        symbolPixmap(symbol, QSizeF(points + 2, points + 2), color, painter.device()->devicePixelRatioF());
    if (pixmap.isNull()) return;
    const QSizeF size = pixmap.deviceIndependentSize();
    painter.drawPixmap(QPointF(column.center().x() - size.width() / 2, column.center().y() - size.height() / 2),
                       pixmap);
}

// Draws `text` from `x` on the line centred at `centreY`, cut to `maxWidth`; answers where it ends.
qreal drawText(QPainter& painter, const QString& text, const QFont& font, const QColor& color, qreal x, qreal centreY,
               qreal maxWidth) {
    // With no room left nothing is drawn, and the unchanged `x` lets the caller go on from the
    // same place.
    if (maxWidth <= 0) return x;
    const QFontMetricsF metrics(font);
    // The text is narrowed to what the width can hold before it is elided, so a very long name or
    // subject isn't measured whole.
    const QString shown =
        metrics.elidedText(MarkStacks::bounded(RowText::window(text, metrics, maxWidth)), Qt::ElideRight, maxWidth);
    painter.setFont(font);
    painter.setPen(color);
    const qreal width = metrics.horizontalAdvance(shown);
    // The extra point of width keeps rounding from clipping the last glyph. The returned end
    // leaves it out, so what follows is spaced from the text itself.
    painter.drawText(QRectF(x, centreY - metrics.height() / 2, width + 1, metrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, shown);
    return x + width;
}

// A small label on a faint capsule of its own colour; answers where it ends.
qreal drawBadge(QPainter& painter, const QPalette& palette, const QString& text, const QColor& color, qreal x, qreal centreY) {
    const QFont font = DesignFonts::system(10, QFont::DemiBold);
    const QFontMetricsF metrics(font);
    // The capsule leaves 6 points beside the text on each side and 1.5 above and below.
    const QRectF capsule(x, centreY - metrics.height() / 2 - 1.5, metrics.horizontalAdvance(text) + 12,
                         metrics.height() + 3);
    const QColor fill = KelvoTheme::withOpacity(color, 0.14);
    ShapePainting::fillCapsule(painter, capsule, fill);
    painter.setFont(font);
    painter.setPen(ForegroundStyle::signal(color, palette, fill));
    painter.drawText(capsule, Qt::AlignCenter, text);
    return capsule.right();
}

// The desktop's control background (behind fields and cards).
QColor controlBackground(const QPalette& palette) { return palette.color(QPalette::Base); }

// Only paints. A press on the same rectangle is recognised in editorEvent().
void drawButton(QPainter& painter, const QRect& rect, const QString& title, const QPalette& palette) {
    ShapePainting::fillAndStrokeInside(painter, rect, 5, controlBackground(palette),
                                       SheetStyle::separator(palette, 0.9));
    painter.setFont(buttonFont());
    painter.setPen(ForegroundStyle::primary(palette));
    painter.drawText(rect, Qt::AlignCenter, title);
}

}  // namespace

StackSheetRowsModel::StackSheetRowsModel(WorkspaceStore& store, QObject* parent)
    : QAbstractListModel(parent), m_store(store) {
    // Either signal reloads both lists, because step rows are numbered after the node rows: a
    // changed node count moves every step.
    connect(&store, &WorkspaceStore::stackedBranchNodesChanged, this, &StackSheetRowsModel::reload);
    connect(&store, &WorkspaceStore::restackResultsChanged, this, &StackSheetRowsModel::reload);
    reload();
}

// A full reset, since nodes, title row and steps may all change together. Views drop their indexes
// with it, and references from node() or step() must not be kept across it.
void StackSheetRowsModel::reload() {
    beginResetModel();
    m_nodes = m_store.stackedBranchNodes();
    m_steps = m_store.restackResults();
    endResetModel();
}

// The title row exists only together with steps: 3 nodes without steps make 3 rows, 3 nodes with 2
// steps make 3 + 1 + 2 = 6.
int StackSheetRowsModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return int(m_nodes.size() + (m_steps.isEmpty() ? 0 : 1 + m_steps.size()));
}

// With 3 nodes, rows 0 to 2 are nodes, row 3 is the title and rows from 4 on are steps. The row
// isn't checked against rowCount(), so without steps row 3 would still be called the title.
StackSheetRowsModel::Kind StackSheetRowsModel::kind(int row) const {
    if (row < m_nodes.size()) return Kind::node;
    return row == m_nodes.size() ? Kind::logTitle : Kind::logEntry;
}

const StackedBranchNode& StackSheetRowsModel::node(int row) const { return m_nodes[row]; }

// Skips the nodes and the title: with 3 nodes, row 4 is step 4 - 3 - 1 = 0. The title row would
// give -1, so callers check kind() first.
const RestackStepResult& StackSheetRowsModel::step(int row) const { return m_steps[row - m_nodes.size() - 1]; }

QVariant StackSheetRowsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole) return {};
    switch (kind(index.row())) {
        case Kind::node:
            return node(index.row()).branchName;
        case Kind::logTitle:
            return QStringLiteral("Latest Restack Log");
        case Kind::logEntry: {
            const RestackStepResult& result = step(index.row());
            return result.branchName + QStringLiteral(" \u21E2 ") + result.ontoBranch;
        }
    }
    return {};
}

// The view is also the delegate's QObject parent and deletes it, which ties the reference kept
// here to the view's lifetime.
StackSheetRowDelegate::StackSheetRowDelegate(QListView& view) : QStyledItemDelegate(&view), m_view(view) {}

StackSheetRowDelegate::Buttons StackSheetRowDelegate::buttons(const StackedBranchNode& node, const QRect& rowRect) {
    Buttons result;
    // Buttons are placed from the right edge inwards. QRect::right() is the last pixel inside,
    // hence the + 1 below: in a row from 0 to 799 `right` starts at 787, a 70-wide Compare covers
    // 718 to 787, and Checkout then ends at 709, leaving 8 pixels between them.
    int right = rowRect.right() - 12;
    const int top = rowRect.center().y() - buttonHeight / 2;
    if (node.parentBranchName) {
        const int width = buttonWidth(compareTitle);
        result.compare = QRect(right - width + 1, top, width, buttonHeight);
        right -= width + buttonSpacing;
    }
    // For a node without a parent `right` hasn't moved, so Checkout takes the outermost place.
    if (!node.isCurrent) {
        const int width = buttonWidth(checkoutTitle);
        result.checkout = QRect(right - width + 1, top, width, buttonHeight);
    }
    return result;
}

QSize StackSheetRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    const auto* model = static_cast<const StackSheetRowsModel*>(index.model());
    // The list keeps its spacing on both sides of a row, so both are taken off; a row as wide as
    // the viewport would make the view scroll sideways. A 700-wide viewport with a spacing of 4
    // gives 692.
    const int width = m_view.viewport()->width() - 2 * m_view.spacing();
    switch (model->kind(index.row())) {
        case StackSheetRowsModel::Kind::node:
            return {width, nodeRowHeight};
        case StackSheetRowsModel::Kind::logTitle:
            return {width, logTitleHeight};
        case StackSheetRowsModel::Kind::logEntry:
            return {width, stepRowHeight};
    }
    return {width, nodeRowHeight};
}

void StackSheetRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    const auto* model = static_cast<const StackSheetRowsModel*>(index.model());
    // The view paints its other rows with the same painter, so the pen, font and render hint set
    // for this row are undone afterwards.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    switch (model->kind(index.row())) {
        case StackSheetRowsModel::Kind::node:
            paintNode(*painter, option.rect, option.palette, model->node(index.row()));
            break;
        case StackSheetRowsModel::Kind::logTitle:
            paintLogTitle(*painter, option.rect, option.palette);
            break;
        case StackSheetRowsModel::Kind::logEntry:
            paintStep(*painter, option.rect, option.palette, model->step(index.row()));
            break;
    }
    painter->restore();
}

// Laid out from both ends: `x` moves right past the indent and the symbol to the text, and the
// text stops short of the buttons, which are placed from the right.
void StackSheetRowDelegate::paintNode(QPainter& painter, const QRect& rect, const QPalette& palette,
                                      const StackedBranchNode& node) const {
    const QColor accent = StandardColors::accent(palette);
    const QColor orange = StandardColors::color(StandardColors::Name::orange, palette);
    const QColor fill = node.isCurrent ? KelvoTheme::withOpacity(accent, 0.11)
                                       : KelvoTheme::withOpacity(controlBackground(palette), 0.55);
    // Needing a restack outranks being current here: a stale branch that is checked out gets the
    // orange border but keeps its accent fill.
    const QColor border = node.needsRestack() ? KelvoTheme::withOpacity(orange, 0.42)
                          : node.isCurrent    ? KelvoTheme::withOpacity(accent, 0.4)
                                              : SheetStyle::separator(palette, 0.45);
    ShapePainting::fillAndStrokeInside(painter, QRectF(rect), 8, fill, border, 0.9);

    // QRect::center() works in whole pixels: for a 54-high row at 0 it rounds 26.5 down to 26, and
    // the half restores it.
    const qreal centreY = rect.center().y() + 0.5;
    qreal x = rect.left() + 12;
    // Depth 0 has no arrow. The arrow's column is itself one step wide: at depth 1 the arrow
    // starts 12 points in and the symbol 34, at depth 3 they start at 12 + 2 * 22 = 56 and 78. The
    // indent has no upper limit, so a deep branch has less width for its text.
    if (node.depth >= 1) {
        x += (node.depth - 1) * indentStep;
        drawSymbol(painter, QStringLiteral("arrow.turn.down.right"), QRectF(x, rect.top(), indentStep, rect.height()),
                   11, ForegroundStyle::tertiary(palette));
        x += indentStep;
    }
    // A trunk that is checked out keeps the shield; its accent fill and HEAD badge show that it is
    // current.
    const QString symbol = node.isTrunk     ? QStringLiteral("shield.fill")
                           : node.isCurrent ? QStringLiteral("checkmark.circle.fill")
                                            : QStringLiteral("arrow.triangle.branch");
    const QColor symbolColor = node.isTrunk     ? KelvoTheme::aquamarine()
                               : node.isCurrent ? accent
                                                : ForegroundStyle::secondary(palette);
    drawSymbol(painter, symbol, QRectF(x, rect.top(), 18, rect.height()), 12.5, symbolColor);
    x += 18 + 10;

    const Buttons rowButtons = buttons(node, rect);
    // Text ends 8 points before the leftmost button. Checkout is asked first because it lies left
    // of Compare when both are there.
    const int textRight = (rowButtons.checkout  ? rowButtons.checkout->left()
                           : rowButtons.compare ? rowButtons.compare->left()
                                                : rect.right() - 12) -
                          8;

    // The name line: the name, then the badges that apply.
    const qreal nameY = centreY - 9;
    qreal end = drawText(painter, node.branchName, DesignFonts::monospaced(13, QFont::DemiBold),
                         ForegroundStyle::primary(palette), x, nameY, textRight - x);
    const auto badge = [&](const QString& text, const QColor& color) {
        // Each badge starts 6 points after whatever was drawn last, and is left out once that
        // start reaches `textRight`; `end` moves only for a badge that was drawn.
        if (end + 6 < textRight) end = drawBadge(painter, palette, text, color, end + 6, nameY);
    };
    if (node.isTrunk) badge(QStringLiteral("Trunk"), KelvoTheme::aquamarine());
    if (node.isCurrent) badge(QStringLiteral("HEAD"), accent);
    if (!node.isTrunk) badge(QStringLiteral("+") + QString::number(node.commitsAheadOfParent), KelvoTheme::cobalt());
    // Two commits behind a parent named main reads "Behind main by 2 · Restack"; the word "parent"
    // stands in when the name is absent.
    if (node.needsRestack())
        badge(QStringLiteral("Behind ") + node.parentBranchName.value_or(QStringLiteral("parent")) +
                  QStringLiteral(" by ") + QString::number(node.commitsBehindParent) +
                  QStringLiteral(" \u00B7 Restack"),
              orange);

    // The detail line: the tip's short hash and subject.
    const qreal detailY = centreY + 10;
    // Without a hash the subject begins at the text's left edge, with no gap before it.
    qreal detailX = x;
    if (!node.tipShortSHA.isEmpty())
        detailX = drawText(painter, node.tipShortSHA, DesignFonts::monospaced(10.5), ForegroundStyle::tertiary(palette),
                           detailX, detailY, textRight - detailX) +
                  6;
    drawText(painter, node.tipSubject, DesignFonts::system(11.5), ForegroundStyle::secondary(palette), detailX, detailY,
             textRight - detailX);

    if (rowButtons.checkout) drawButton(painter, *rowButtons.checkout, checkoutTitle, palette);
    if (rowButtons.compare) drawButton(painter, *rowButtons.compare, compareTitle, palette);
}

void StackSheetRowDelegate::paintLogTitle(QPainter& painter, const QRect& rect, const QPalette& palette) const {
    painter.setPen(QPen(SheetStyle::separator(palette), 1));
    // The half point puts the one-point line on a pixel's centre, where antialiasing doesn't smear
    // it over two rows. The title is centred 26 points down the 36-point row, clear of the line.
    painter.drawLine(QPointF(rect.left(), rect.top() + 8.5), QPointF(rect.right(), rect.top() + 8.5));
    drawText(painter, QStringLiteral("Latest Restack Log"), DesignFonts::system(12, QFont::DemiBold),
             ForegroundStyle::secondary(palette), rect.left(), rect.top() + 17 + 9, rect.width());
}

void StackSheetRowDelegate::paintStep(QPainter& painter, const QRect& rect, const QPalette& palette,
                                      const RestackStepResult& step) const {
    const QColor tint = step.succeeded ? KelvoTheme::aquamarine() : KelvoTheme::coralSignal();
    ShapePainting::fillAndStrokeInside(painter, QRectF(rect), 7, KelvoTheme::withOpacity(tint, 0.08), Qt::transparent);
    const qreal centreY = rect.center().y() + 0.5;
    qreal x = rect.left() + 8;
    drawSymbol(
        painter,
        step.succeeded ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("exclamationmark.triangle.fill"),
        QRectF(x, rect.top(), 16, rect.height()), 12, tint);
    x += 16 + 8;
    const qreal right = rect.right() - 8;
    // The branch pair may take at most half of the room, so that a long name can't push the
    // message out. With 600 points left it gets up to 300, and the message starts 8 points after
    // the pair's actual end.
    x = drawText(painter, step.branchName + QStringLiteral(" \u21E2 ") + step.ontoBranch,
                 DesignFonts::monospaced(11.5, QFont::DemiBold), ForegroundStyle::primary(palette), x, centreY,
                 (right - x) / 2) +
        8;

    // The message, wrapped onto at most two lines, the second cut short when it runs on.
    const QFont font = DesignFonts::system(11.5);
    const QFontMetricsF metrics(font);
    const qreal width = right - x;
    if (width <= 0) return;
    // Only what two lines can hold is laid out, each character under the first few marks stacked on it.
    const QString message = MarkStacks::bounded(RowText::window(step.message, metrics, 2 * width));
    // The layout only finds where the lines break; the lines are drawn as plain strings below, so
    // it needs no position of its own.
    QTextLayout layout(message, font);
    layout.beginLayout();
    QStringList lines;
    for (int i = 0; i < 2; ++i) {
        QTextLine line = layout.createLine();
        // The text is used up, so a short message stays on one line.
        if (!line.isValid()) break;
        line.setLineWidth(width);
        lines.append(message.mid(line.textStart(), line.textLength()).trimmed());
        // The message goes on past the second line, so that line is replaced by everything from
        // its start, elided to the width. If it begins at character 40 of 100, characters 40 to 99
        // are elided, not just those that fitted. simplified() turns line breaks in that rest into
        // spaces, which keeps it on a single line.
        if (i == 1 && line.textStart() + line.textLength() < message.size())
            lines.last() = metrics.elidedText(message.mid(line.textStart()).simplified(), Qt::ElideRight, width);
    }
    layout.endLayout();
    painter.setFont(font);
    painter.setPen(ForegroundStyle::secondary(palette));
    // Centres the lines as a block: with 14-point lines, two start 14 points above the centre and
    // a single one 7 above.
    const qreal top = centreY - lines.size() * metrics.height() / 2;
    for (qsizetype i = 0; i < lines.size(); ++i)
        painter.drawText(QRectF(x, top + i * metrics.height(), width, metrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, lines[i]);
}

bool StackSheetRowDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) {
    // Buttons act on release, not on press. Answering false leaves the event to the view's usual
    // handling.
    if (event->type() != QEvent::MouseButtonRelease) return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const auto* rows = static_cast<const StackSheetRowsModel*>(model);
    if (mouse->button() != Qt::LeftButton || rows->kind(index.row()) != StackSheetRowsModel::Kind::node) return false;
    // Copied, not referenced: a slot may make the store change its stack, and the model then
    // replaces its nodes while the signal is still being delivered.
    const StackedBranchNode node = rows->node(index.row());
    const Buttons rowButtons = buttons(node, option.rect);
    const QPoint position = mouse->position().toPoint();
    if (rowButtons.checkout && rowButtons.checkout->contains(position)) {
        emit checkoutClicked(node);
        return true;
    }
    if (rowButtons.compare && rowButtons.compare->contains(position)) {
        emit compareClicked(node);
        return true;
    }
    return false;
}

bool StackSheetRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) {
    const auto* rows = static_cast<const StackSheetRowsModel*>(index.model());
    if (event->type() != QEvent::ToolTip || rows->kind(index.row()) != StackSheetRowsModel::Kind::node)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const StackedBranchNode& node = rows->node(index.row());
    const auto compare = buttons(node, option.rect).compare;
    // Over a node row but off Compare, a tip that is still showing is taken down.
    if (!compare || !compare->contains(event->pos())) {
        QToolTip::hideText();
        return true;
    }
    // Qt hides the tip once the mouse leaves the rectangle passed last. The parent's name is
    // present here, since buttons() gives a Compare rectangle only when it is.
    QToolTip::showText(event->globalPos(),
                       plainToolTip(QStringLiteral("Compare ") + node.branchName +
                                    QStringLiteral(" against its parent ") + *node.parentBranchName),
                       view->viewport(), *compare);
    return true;
}
