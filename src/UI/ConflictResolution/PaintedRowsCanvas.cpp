/*
 * Places rows supplied by a subclass, paints those in view and turns mouse input over them into
 * actions. relayout asks layoutRows for the geometry and reconciles the text editors with it.
 * Painting then rebuilds the list of hit regions, which the press, move and tooltip handlers look
 * up. Subclasses therefore place editors during layoutRows and register regions during paintRow.
 */
#include "UI/ConflictResolution/PaintedRowsCanvas.h"

#include "UI/Support/EditableTextEditor.h"
#include "UI/Support/PlainToolTip.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

PaintedRowsCanvas::PaintedRowsCanvas(QWidget* parent) : QWidget(parent) {
    // Tracking delivers moves without a pressed button, which the hover key and cursor depend on.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

std::optional<QRectF> PaintedRowsCanvas::rowRect(const QUuid& id) const {
    for (const Row& row : m_rows)
        if (row.id == id) return QRectF(0, row.top, width(), row.height);
    return std::nullopt;
}

void PaintedRowsCanvas::relayout() {
    m_placedEditors.clear();
    m_rows = layoutRows(width());
    // An editor whose row no longer edits goes; the others keep their text, cursor and focus.
    for (auto it = m_editors.begin(); it != m_editors.end();) {
        if (m_placedEditors.contains(it.key())) {
            ++it;
        } else {
            // A relayout can run inside an editor's textChanged handler, so removal is deferred
            // rather than deleting a widget during signal delivery.
            it.value()->deleteLater();
            it = m_editors.erase(it);
        }
    }
    const qreal height = m_rows.isEmpty() ? 0 : m_rows.last().top + m_rows.last().height;
    // The width is recorded before the minimum height changes, since that change can resize the
    // widget; resizeEvent then sees an unchanged width and does not lay out again.
    m_laidOutWidth = width();
    setMinimumHeight(int(std::ceil(height)));
    update();
}

PaintedRowsCanvas::LineWindow PaintedRowsCanvas::exposedLines(qreal top, qreal lineHeight) const {
    if (!(lineHeight > 0)) return {};
    const int first = int(std::clamp((m_exposed.top() - top) / lineHeight, 0.0, 1e9));
    return {first, int(std::ceil(std::min(m_exposed.height() / lineHeight, 1e9))) + 1};
}

void PaintedRowsCanvas::addHitRegion(const QRectF& rect, std::function<void()> action, const QString& toolTip,
                                     const QString& hoverKey, bool enabled) {
    m_regions.append({rect, std::move(action), toolTip, hoverKey, enabled});
}

QPlainTextEdit* PaintedRowsCanvas::placeEditor(const QUuid& key, const QRectF& rect, const QString& text,
                                               const QFont& font, std::function<void(const QString&)> onEdit,
                                               EditableText::Extent extent) {
    EditableTextEditor* editor = m_editors.value(key);
    if (!editor) {
        editor = new EditableTextEditor(this);
        editor->setObjectName(QStringLiteral("customResolutionEditor"));
        editor->setLineWrapMode(QPlainTextEdit::NoWrap);
        editor->load(text, extent);
        m_editors.insert(key, editor);
        // The callback is bound when the editor is made, and later calls for the same key do not
        // replace it. It should find its target by a stable id, not by a row number that may
        // change.
        connect(editor, &EditableTextEditor::textChanged, this, [editor, onEdit = std::move(onEdit)] {
            if (editor->isKeepable()) onEdit(editor->textToSave());
        });
    } else if (!editor->hasFocus() && (!editor->isKeepable() || editor->textToSave() != text)) {
        // An editor with focus is left alone, so a layout during typing cannot reset its text.
        // Signals are blocked because loading would otherwise report the outside text back as a
        // user's edit.
        const QSignalBlocker quiet(editor);
        editor->load(text, extent);  // replaced from outside (an AI merge)
    }
    editor->setFont(font);
    editor->setGeometry(rect.toAlignedRect());
    editor->show();
    m_placedEditors.append(key);
    return editor;
}

void PaintedRowsCanvas::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    m_regions.clear();
    m_exposed = event->rect();
    const QRectF& exposed = m_exposed;
    // The first row that reaches into the exposed area; rows are sorted by their top.
    auto row = std::lower_bound(m_rows.cbegin(), m_rows.cend(), exposed.top(),
                                [](const Row& candidate, qreal top) { return candidate.top + candidate.height < top; });
    // For rows 50 tall at 0, 50 and 100 and an area from 60 to 90, the search lands on the second
    // row and the loop stops at the third.
    for (; row != m_rows.cend() && row->top <= exposed.bottom(); ++row)
        paintRow(painter, int(row - m_rows.cbegin()), QRectF(0, row->top, width(), row->height));
}

void PaintedRowsCanvas::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Row heights may depend on the width, but a change of height alone needs no new layout.
    if (width() != m_laidOutWidth) relayout();
}

const PaintedRowsCanvas::HitRegion* PaintedRowsCanvas::regionAt(QPointF point) const {
    // Later regions are painted over earlier ones.
    for (auto region = m_regions.crbegin(); region != m_regions.crend(); ++region)
        if (region->rect.contains(point)) return &*region;
    return nullptr;
}

void PaintedRowsCanvas::mousePressEvent(QMouseEvent* event) {
    const HitRegion* region = event->button() == Qt::LeftButton ? regionAt(event->position()) : nullptr;
    if (!region || !region->enabled || !region->action) {
        QWidget::mousePressEvent(event);
        return;
    }
    const auto action = region->action;  // the action may relayout, which clears the regions
    action();
}

void PaintedRowsCanvas::mouseMoveEvent(QMouseEvent* event) {
    const HitRegion* region = regionAt(event->position());
    const QString key = region ? region->hoverKey : QString();
    // The pointing hand marks a region that can be clicked. RebasePlanCanvas reads this shape on a
    // press to tell a button from a place to drag.
    setCursor(region && region->enabled && region->action ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (key == m_hoveredKey) return;
    m_hoveredKey = key;
    update();
}

void PaintedRowsCanvas::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    if (m_hoveredKey.isEmpty()) return;
    m_hoveredKey.clear();
    update();
}

bool PaintedRowsCanvas::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const HitRegion* region = regionAt(help->pos());
        if (region && !region->toolTip.isEmpty())
            QToolTip::showText(help->globalPos(), plainToolTip(region->toolTip), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}
