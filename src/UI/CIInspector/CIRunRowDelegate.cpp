/*
 * Draws a run's row by hand over the style's own background. The view asks for one fixed size, and
 * paint places the symbol and two text lines within that height. The record is read from the model
 * by row number, so indexes must come from that same model.
 */
#include "UI/CIInspector/CIRunRowDelegate.h"

#include "UI/CIInspector/CIStatusSymbol.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/RowText.h"
#include "UI/DesignSystem/SymbolPixmap.h"

#include <QPainter>

CIRunRowDelegate::CIRunRowDelegate(const RecordListModel<CIPipelineRunInfo>& model, QObject* parent)
    : QStyledItemDelegate(parent), m_model(model) {}

// The offsets in paint are laid out for a height of 42.
QSize CIRunRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const { return {200, 42}; }

void CIRunRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The empty index has no data, so the style draws no text of its own.
    QStyledItemDelegate::paint(painter, option, QModelIndex());  // the selection highlight of the style
    painter->save();
    const CIPipelineRunInfo& run = m_model.record(index.row());
    const QRect rect = option.rect.adjusted(10, 0, -8, 0);
    const bool selected = option.state & QStyle::State_Selected;
    const CIStatusSymbol status = CIStatusSymbol::of(run.status, run.conclusion, option.palette);
    const QPixmap symbol = symbolPixmap(status.symbol, QSizeF(13, 13), status.color, painter->device()->devicePixelRatioF());
    // Half of the 13-point symbol lies above the centre: in a row starting at 0 it begins at 20 -
    // 6.5 = 13.5.
    painter->drawPixmap(QPointF(rect.left(), rect.center().y() - 6.5), symbol);

    // The 21 points are the symbol's 13 and a gap of 8.
    const QRect textRect = rect.adjusted(21, 0, 0, 0);
    const QColor primary = selected ? option.palette.color(QPalette::HighlightedText) : ForegroundStyle::primary(option.palette);
    const QColor secondary = selected ? primary : ForegroundStyle::secondary(option.palette);
    painter->setFont(DesignFonts::system(12, QFont::Medium));
    painter->setPen(primary);
    const QRect nameRect(textRect.left(), rect.top() + 5, textRect.width(), 17);
    painter->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
                      RowText::elided(run.name, painter->fontMetrics(), Qt::ElideRight, nameRect.width()));
    painter->setFont(DesignFonts::monospaced(10.5));
    painter->setPen(secondary);
    // The name covers 5 to 21, so this line starts at 24 and ends at 37, within the 42.
    painter->drawText(QRect(textRect.left(), nameRect.bottom() + 3, textRect.width(), 14), Qt::AlignLeft | Qt::AlignVCenter,
                      run.headSHA.left(7));
    painter->restore();
}
