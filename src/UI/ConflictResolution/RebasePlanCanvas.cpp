/*
 * Draws the rebase plan as cards and edits the owner's list of entries directly. Picking an
 * action, pressing an arrow or dropping a row goes through change, which lays out again and then
 * tells the owner; typing in a message updates its entry and lays out only when the number of
 * lines changes. layoutRows also records the row tops that dragging uses to find rows and gaps. A
 * drag runs from press to release through m_dragRow and m_dropIndex, and the list is not reordered
 * until the release.
 */
#include "UI/ConflictResolution/RebasePlanCanvas.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "UI/ConflictResolution/ConflictPainting.h"
#include "UI/ConflictResolution/InteractiveRebasePlanRules.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/RowText.h"
#include "UI/DesignSystem/ShapePainting.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>

using Action = InteractiveRebaseAction;

namespace {

constexpr qreal rowInsetX = 12;
constexpr qreal rowGap = 4;
constexpr qreal firstLineHeight = 30;
constexpr qreal pickerWidth = 96;

bool hasMessage(Action action) { return action == Action::reword || action == Action::squash; }

QFont messageFont() { return DesignFonts::system(12); }

}  // namespace

RebasePlanCanvas::RebasePlanCanvas(QList<InteractiveRebaseEntry>& entries, QWidget* parent)
    : PaintedRowsCanvas(parent), m_entries(entries) {
    setObjectName(QStringLiteral("rebasePlanCanvas"));
}

// The layout comes before the signal so that listeners find the rows already matching the edited
// list.
void RebasePlanCanvas::change(const std::function<void()>& edit) {
    edit();
    relayout();
    emit planChanged();
}

qreal RebasePlanCanvas::editorHeight(const InteractiveRebaseEntry& entry) const {
    // Height follows the line breaks in the text, not wrapped lines, and is held between one and
    // four lines: two breaks give three lines, nine breaks give four. The added 12 is room around
    // the text.
    const int lines = std::clamp(int(entry.customMessage.count(u'\n')) + 1, 1, 4);
    return lines * QFontMetricsF(messageFont()).lineSpacing() + 12;
}

QList<PaintedRowsCanvas::Row> RebasePlanCanvas::layoutRows(qreal width) {
    QList<Row> rows;
    m_rowTops.clear();
    qreal top = rowGap;
    for (int index = 0; index < m_entries.size(); ++index) {
        const InteractiveRebaseEntry& entry = m_entries[index];
        qreal height = 8 + firstLineHeight + 8;
        if (hasMessage(entry.action)) {
            // This puts the editor 61 below the row's top. paintRow draws the caption from 44 to
            // 58 below it, leaving a gap of 3, so the offsets in both methods must change
            // together.
            const qreal editorTop = top + height - 2 + 14 + 3;
            const qreal editor = editorHeight(entry);
            // The left edge lines up with the caption, 34 inside the card, and the right edge ends
            // 12 inside it.
            const QRectF rect(rowInsetX + 12 + 22, editorTop, width - 2 * rowInsetX - 24 - 22, editor);
            QPlainTextEdit* field = placeEditor(entry.id, rect, entry.customMessage, messageFont(),
                                                [this, id = entry.id](const QString& text) {
                // The entry is looked up by id because rows can be reordered while the editor, and
                // this callback with it, lives on.
                for (auto& candidate : m_entries) {
                    if (candidate.id != id) continue;
                    // The comparison must come before the assignment, and the assignment before
                    // relayout, which measures the stored message. Typing within a line keeps the
                    // height, so it skips the layout.
                    const bool grows = candidate.customMessage.count(u'\n') != text.count(u'\n');
                    candidate.customMessage = text;
                    if (grows) relayout();
                    emit planChanged();
                }
            });
            field->setObjectName(QStringLiteral("rebaseMessageField"));
            field->setPlaceholderText(QStringLiteral("Commit message"));
            field->setLineWrapMode(QPlainTextEdit::WidgetWidth);
            field->setTabChangesFocus(true);
            height += 14 + 3 + editor + 4;
        }
        m_rowTops.append(top);
        // A row's height includes the gap below its card, and a second gap follows it. A plain row
        // at 4 has a 46-high card and a row height of 50, and the next row starts at 58.
        rows.append({top, height + rowGap, entry.id});
        top += height + rowGap * 2;
    }
    return rows;
}

void RebasePlanCanvas::paintRow(QPainter& painter, int row, const QRectF& rect) {
    if (row < 0 || row >= m_entries.size()) return;
    const InteractiveRebaseEntry& entry = m_entries[row];
    const QPalette& colors = palette();
    // The leading :: is needed because the variable being declared already hides the function of
    // the same name.
    const QColor tint = ::tint(entry.action);
    // The gap that layoutRows added to the row's height is taken off again, leaving the card
    // itself.
    const QRectF card = QRectF(rect.left() + rowInsetX, rect.top(), rect.width() - 2 * rowInsetX, rect.height() - rowGap);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor fill = entry.action == Action::drop
                            ? KelvoTheme::withOpacity(StandardColors::color(StandardColors::Name::red), 0.05)
                            : colors.color(QPalette::AlternateBase);
    ShapePainting::fillAndStrokeInside(painter, card, 8, fill,
                                       KelvoTheme::withOpacity(tint, entry.action == Action::pick ? 0.25 : 0.45), 0.75);

    const qreal lineTop = card.top() + 8;
    const qreal centre = lineTop + firstLineHeight / 2;
    qreal x = card.left() + 12;
    ConflictPainting::paintSymbol(painter, QRectF(x, centre - 5.5, 11, 11), u"line.3.horizontal", ForegroundStyle::tertiary(colors));
    x += 11 + 9;

    const QRectF picker(x, centre - 11, pickerWidth, 22);
    const QColor pickerFill = KelvoTheme::withOpacity(tint, 0.1);
    ShapePainting::fillAndStrokeInside(painter, picker, 5, pickerFill, KelvoTheme::withOpacity(tint, 0.45));
    painter.setFont(DesignFonts::system(12, QFont::Medium));
    painter.setPen(ForegroundStyle::signal(tint, colors, pickerFill));
    painter.drawText(picker.adjusted(8, 0, -18, 0), Qt::AlignVCenter | Qt::AlignLeft, label(entry.action));
    ConflictPainting::paintSymbol(painter, QRectF(picker.right() - 16, centre - 4.5, 9, 9), u"chevron.down",
                                  ForegroundStyle::control(tint, colors, pickerFill));
    // The region is registered with the row's current position, and the menu opens at the picker's
    // lower left corner.
    addHitRegion(picker, [this, row, picker] { chooseAction(row, picker.bottomLeft().toPoint()); },
                 QStringLiteral("Action"));
    x = picker.right() + 9;

    const QFont shaFont = DesignFonts::monospaced(11, QFont::DemiBold);
    const QString sha = entry.shortSHA();
    const qreal shaWidth = QFontMetricsF(shaFont).horizontalAdvance(sha) + 12;
    const QRectF shaRect(x, centre - 9, shaWidth, 18);
    QPainterPath shaShape;
    shaShape.addRoundedRect(shaRect, 4, 4);
    painter.fillPath(shaShape, KelvoTheme::withOpacity(tint, 0.13));
    painter.setFont(shaFont);
    painter.drawText(shaRect, Qt::AlignCenter, sha);
    x = shaRect.right() + 9;

    // Room is kept for two 20-wide buttons, 3 apart, and a margin of 12. With the card's right
    // edge at 700 they start at 645 and 668, and the second ends at 688.
    const qreal buttonsLeft = card.right() - 12 - 20 - 3 - 20;
    // On a narrow card the width stops at zero instead of turning negative.
    const QRectF textRect(x, lineTop, std::max(0.0, buttonsLeft - 6 - x), firstLineHeight);
    QFont subjectFont = DesignFonts::system(12.5, QFont::Medium);
    subjectFont.setStrikeOut(entry.action == Action::drop);
    painter.setFont(subjectFont);
    painter.setPen(entry.action == Action::drop ? ForegroundStyle::tertiary(colors) : ForegroundStyle::primary(colors));
    const QFontMetricsF subjectMetrics(subjectFont);
    painter.drawText(QRectF(textRect.left(), textRect.top() - 1, textRect.width(), textRect.height() / 2 + 2),
                     Qt::AlignLeft | Qt::AlignBottom,
                     RowText::elided(entry.originalSubject, subjectMetrics, Qt::ElideRight, textRect.width()));
    painter.setFont(DesignFonts::system(10.5));
    painter.setPen(ForegroundStyle::secondary(colors));
    painter.drawText(QRectF(textRect.left(), textRect.center().y() + 1, textRect.width(), textRect.height() / 2),
                     Qt::AlignLeft | Qt::AlignTop, entry.authorName);

    struct Move { QString symbol; int delta; bool enabled; };
    qreal buttonX = buttonsLeft;
    // The first row cannot go up and the last cannot go down. The enabled flag also reaches the
    // hit region, whose action a press then skips, which keeps the swap below within the list.
    for (const Move& move : {Move{QStringLiteral("chevron.up"), -1, row > 0},
                             Move{QStringLiteral("chevron.down"), 1, row + 1 < m_entries.size()}}) {
        const QRectF button(buttonX, centre - 10, 20, 20);
        painter.save();
        if (!move.enabled) painter.setOpacity(0.35);
        ShapePainting::fillAndStrokeInside(painter, button, 4, colors.color(QPalette::Button),
                                           KelvoTheme::withOpacity(ForegroundStyle::primary(colors), 0.2));
        ConflictPainting::paintSymbol(painter, button.adjusted(5, 5, -5, -5), move.symbol, ForegroundStyle::primary(colors));
        painter.restore();
        addHitRegion(button, [this, row, delta = move.delta] {
            change([this, row, delta] { m_entries.swapItemsAt(row, row + delta); });
        }, {}, {}, move.enabled);
        buttonX += 23;
    }

    if (hasMessage(entry.action)) {
        painter.setFont(DesignFonts::system(10.5, QFont::Medium));
        painter.setPen(ForegroundStyle::signal(tint, colors));
        painter.drawText(QRectF(card.left() + 12 + 22, lineTop + firstLineHeight + 6, 300, 14), Qt::AlignLeft | Qt::AlignVCenter,
                         entry.action == Action::reword ? QStringLiteral("New Commit Message:")
                                                        : QStringLiteral("Combined Squash Message:"));
    }
    painter.restore();

    // A gap is drawn by the row beneath it; the gap after the last row has none, so the last row
    // draws it. With three rows, index 1 is drawn above row 1 and index 3 at the bottom of row 2.
    if (m_dropIndex && (*m_dropIndex == row || (*m_dropIndex == m_entries.size() && row + 1 == m_entries.size()))) {
        const qreal y = *m_dropIndex == row ? rect.top() - rowGap / 2 : rect.bottom();
        painter.fillRect(QRectF(rect.left() + rowInsetX, y - 1, rect.width() - 2 * rowInsetX, 2), StandardColors::accent(colors));
    }
}

void RebasePlanCanvas::chooseAction(int index, QPoint where) {
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("rebaseActionMenu"));
    for (const Action action : allInteractiveRebaseActions) {
        // The index is checked again when the item is chosen, because exec runs an event loop in
        // which the list may change.
        QAction* item = menu.addAction(label(action), this, [this, index, action] {
            if (index < m_entries.size()) change([this, index, action] { m_entries[index].action = action; });
        });
        item->setCheckable(true);
        item->setChecked(index < m_entries.size() && m_entries[index].action == action);
    }
    menu.exec(mapToGlobal(where));
}

// Returns the last row whose top is at or above y, or -1 above the first. With tops 4 and 58, y =
// 3 gives -1, y = 56 in the gap gives 0, and a point below the last row gives that row.
int RebasePlanCanvas::rowAt(qreal y) const {
    int index = 0;
    while (index < m_rowTops.size() && m_rowTops[index] <= y) ++index;
    return index - 1;
}

void RebasePlanCanvas::mousePressEvent(QMouseEvent* event) {
    PaintedRowsCanvas::mousePressEvent(event);
    const int row = rowAt(event->position().y());
    // The base class has already handled a press on a button; the hand cursor it set on the last
    // move shows the press was on one, so no drag begins.
    if (event->button() == Qt::LeftButton && row >= 0 && cursor().shape() != Qt::PointingHandCursor) {
        m_dragRow = row;
        m_dragStart = event->position();
    }
}

void RebasePlanCanvas::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragRow || !(event->buttons() & Qt::LeftButton)) {
        // The base handler is skipped during a drag, so hover and cursor stay as they were at the
        // press.
        PaintedRowsCanvas::mouseMoveEvent(event);
        return;
    }
    // The distance counts only until a gap is first chosen; after that, moving back near the start
    // still updates it. A plain click leaves m_dropIndex unset, and the release then moves
    // nothing.
    if (!m_dropIndex && (event->position() - m_dragStart).manhattanLength() < QApplication::startDragDistance()) return;
    // The gap nearest the pointer: before the row it is over, or after it past its middle.
    const int over = std::max(0, rowAt(event->position().y()));
    // The middle is taken between neighbouring tops: for 4 and 58 it is 31, so y = 20 chooses gap
    // 0 and y = 40 gap 1. The last row has no neighbour below and uses a fixed 30 instead.
    const qreal middle = over + 1 < m_rowTops.size() ? (m_rowTops[over] + m_rowTops[over + 1]) / 2 : m_rowTops.value(over) + 30;
    const int gap = std::clamp(event->position().y() > middle ? over + 1 : over, 0, int(m_entries.size()));
    // An unset m_dropIndex compares unequal to a number, so the first gap is stored as well.
    if (gap != m_dropIndex) {
        m_dropIndex = gap;
        update();
    }
}

void RebasePlanCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (m_dragRow && m_dropIndex) {
        const int source = *m_dragRow;
        const int destination = *m_dropIndex;
        // The gap counts positions before the move, which is what move expects, so no correction
        // is needed when dragging downwards.
        change([this, source, destination] { InteractiveRebasePlanRules::move(m_entries, {source}, destination); });
    }
    // Both are cleared even when nothing moved, and the repaint removes the drop line.
    m_dragRow.reset();
    m_dropIndex.reset();
    update();
    PaintedRowsCanvas::mouseReleaseEvent(event);
}
