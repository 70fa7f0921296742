/*
 * Draws a log line as a right-aligned number and monospaced text coloured by its kind. All rows
 * get one size, wide enough for the longest line shown, while paint lays out only as much text as
 * the viewport can reach. Text colours are adjusted for contrast against the ground behind them,
 * selection tint included.
 */
#include "UI/CIInspector/CILogRowDelegate.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "UI/CIInspector/CILogLines.h"
#include "UI/CIInspector/CILogModel.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/RowPainting.h"
#include "UI/DesignSystem/RowText.h"
#include "UI/DesignSystem/TextContrast.h"

#include <QAbstractItemView>
#include <QFontMetricsF>
#include <QPainter>

namespace {

constexpr int numberWidth = 40;
constexpr int padding = 8;

}  // namespace

CILogRowDelegate::CILogRowDelegate(const CILogModel& model, QObject* parent)
    : QStyledItemDelegate(parent),
      m_model(model),
      m_numberFont(DesignFonts::monospaced(10)),
      m_lineFont(DesignFonts::monospaced(11.5)) {}

QSize CILogRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    const QFontMetricsF metrics(m_lineFont);
    // In a monospaced font one advance times the length stands in for measuring each line. At 7
    // pixels a character, 100 characters need 700, plus 64 for the number column and paddings.
    const qreal text = metrics.horizontalAdvance(u'M') * qreal(m_model.longestLineLength());
    return QSize(int(padding + numberWidth + padding + text + padding), int(metrics.height()) + 1);
}

void CILogRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    painter->save();
    const bool selected = option.state & QStyle::State_Selected;
    if (selected) painter->fillRect(option.rect, KelvoTheme::withOpacity(StandardColors::accent(option.palette), 0.25));
    // The opacity must match the one the selection was filled with, or contrast would be worked
    // out against a ground that is not on screen.
    const QColor ground = RowPainting::rowGround(option, selected, 0.25);
    const QRect numberRect(option.rect.left() + padding, option.rect.top(), numberWidth, option.rect.height());
    painter->setFont(m_numberFont);
    painter->setPen(TextContrast::readable(ForegroundStyle::tertiary(option.palette), ground));
    painter->drawText(numberRect, Qt::AlignRight | Qt::AlignVCenter, QString::number(index.row() + 1));

    const QStringView line = m_model.line(index.row());
    QColor color = ForegroundStyle::primary(option.palette);
    switch (CILogLines::classify(line)) {
    case CILogLines::Kind::error:
        color = KelvoTheme::coralSignal();
        break;
    case CILogLines::Kind::warning:
        color = StandardColors::color(StandardColors::Name::orange, option.palette);
        break;
    case CILogLines::Kind::plain:
        break;
    }
    painter->setFont(m_lineFont);
    painter->setPen(TextContrast::readable(color, ground));
    const QRect textRect(numberRect.right() + padding, option.rect.top(), option.rect.right() - numberRect.right(),
                         option.rect.height());
    // The row is as wide as the longest line; only what reaches the view's right edge is laid out.
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    // Row rectangles are in viewport coordinates, so the viewport's width is its right edge.
    // Scrolled 300 pixels in a viewport of 600, the text starts at 55 - 300 = -245 and 845 pixels
    // of it are laid out. Without a view the limit is the text rectangle itself.
    const int visibleRight = view ? view->viewport()->width() : textRect.right();
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      RowText::window(line, QFontMetricsF(m_lineFont), visibleRight - textRect.left(), Qt::ElideNone));
    painter->restore();
}
