/*
 * Paints one palette row: a rounded card when highlighted, a symbol in a fixed column, a title
 * above a subtitle, and at the right end a key cap or the category. Colours are settled first,
 * against the ground the texts will lie on. The layout then works inwards from the row's rectangle
 * to card and content, and the trailing part is placed before the texts because its left edge
 * limits their width. Fonts and row height are fixed at construction, so rows are equally high
 * whatever their entry holds.
 */
#include "UI/CommandPalette/QuickActionRowDelegate.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "UI/CommandPalette/QuickActionListModel.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/RowPainting.h"
#include "UI/DesignSystem/RowText.h"
#include "UI/DesignSystem/SymbolPixmap.h"
#include "UI/DesignSystem/TextContrast.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal cardInset = 8;        // between the list's edge and a row's card
constexpr qreal rowGap = 2;           // between two cards
constexpr qreal paddingX = 12;
constexpr qreal paddingY = 8;
constexpr qreal symbolColumn = 22;
constexpr qreal symbolPoints = 13;
constexpr qreal spacing = 10;
constexpr qreal lineGap = 1;
constexpr qreal cardRadius = 7;
constexpr qreal keyCapPaddingX = 6;
constexpr qreal keyCapPaddingY = 2;
constexpr qreal keyCapRadius = 4;

const QColor white(Qt::white);

void fillRounded(QPainter& painter, const QRectF& rect, qreal radius, const QColor& color) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    painter.fillPath(path, color);
}

// Draws `text` on one line in `rect`, cut at its end where it does not fit.
void drawLine(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font, const QColor& color,
              Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
    // The room can come out at zero or below when the trailing part leaves nothing for the texts;
    // the line is then left out.
    if (rect.width() <= 0) return;
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(rect, alignment, RowText::elided(text, QFontMetricsF(font), Qt::ElideRight, rect.width()));
}

}  // namespace

QuickActionRowDelegate::QuickActionRowDelegate(QObject* parent)
    : QStyledItemDelegate(parent),
      m_titleFont(DesignFonts::system(13, QFont::Medium)),
      m_subtitleFont(DesignFonts::system(11)),
      m_shortcutFont(DesignFonts::monospaced(10.5, QFont::Medium)),
      m_categoryFont(DesignFonts::system(10.5)),
      m_rowHeight(int(std::ceil(rowGap + 2 * paddingY + QFontMetricsF(m_titleFont).height() + lineGap +
                                QFontMetricsF(m_subtitleFont).height()))) {}

// The height must be the one rowHeight() reports, as the palette multiplies that by the row count
// to size its list.
QSize QuickActionRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return {option.rect.width(), m_rowHeight};
}

void QuickActionRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    // The entry is read straight from the palette's own model, so a row of another model, such as
    // a proxy around it, is not painted.
    const auto* model = qobject_cast<const QuickActionListModel*>(index.model());
    if (!model) return;
    const PaletteItem& item = model->item(index.row());
    const bool highlighted = index.data(QuickActionListModel::HighlightedRole).toBool();
    const QPalette& palette = option.palette;
    // The highlighted card is the accent, deepened where white would not read on it; its texts are white,
    // faded for the lesser ones only as far as reading them on the card allows.
    const QColor highlight = TextContrast::readable(StandardColors::accent(palette), white);
    // What lies behind the texts: the contrast helpers below measure against it, so it has to
    // match what is really painted there.
    const QColor ground = highlighted ? highlight : RowPainting::rowGround(option, false);
    const QColor primary = highlighted ? white : ForegroundStyle::primary(palette);
    const QColor secondary = TextContrast::readable(highlighted ? KelvoTheme::withOpacity(white, 0.78)
                                                                : ForegroundStyle::secondary(palette),
                                                    ground);

    // The view uses the same painter for other rows, so font, pen and render hint are put back at
    // the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Half the gap goes to each side, so neighbouring cards stand 2 points apart. A row of 580 by
    // 49 gives a card of 564 by 47 and content of 540 by 31, just the two lines and the gap
    // between them.
    const QRectF card = QRectF(option.rect).adjusted(cardInset, rowGap / 2, -cardInset, -rowGap / 2);
    if (highlighted) fillRounded(*painter, card, cardRadius, highlight);
    const QRectF content = card.adjusted(paddingX, paddingY, -paddingX, -paddingY);

    const QPixmap symbol = symbolPixmap(item.symbol, QSizeF(symbolPoints + 1, symbolPoints + 1),
                                        highlighted ? white : item.tint, painter->device()->devicePixelRatioF());
    if (!symbol.isNull()) {
        // Measured in points and not in pixels: at a device ratio of 2, a pixmap 28 pixels wide
        // counts as 14 and gets 4 points at each side of the 22-point column.
        const QSizeF size = symbol.deviceIndependentSize();
        painter->drawPixmap(QPointF(content.left() + (symbolColumn - size.width()) / 2,
                                    content.center().y() - size.height() / 2),
                            symbol);
    }

    // The trailing part first: the texts take the room it leaves.
    qreal trailingLeft = content.right();
    // A shortcut takes the place of the category, so an entry that has one does not show its
    // category.
    if (item.shortcut) {
        const QFontMetricsF metrics(m_shortcutFont);
        const QSizeF size(metrics.horizontalAdvance(*item.shortcut) + 2 * keyCapPaddingX,
                          metrics.height() + 2 * keyCapPaddingY);
        const QRectF keyCap(content.right() - size.width(), content.center().y() - size.height() / 2, size.width(),
                            size.height());
        const QColor keyCapFill = KelvoTheme::withOpacity(primary, 0.1);
        fillRounded(*painter, keyCap, keyCapRadius, keyCapFill);
        // The cap's fill is translucent, so the text colour is chosen from both the fill and the
        // ground that shines through.
        drawLine(*painter, keyCap, *item.shortcut, m_shortcutFont,
                 TextContrast::onFill(highlighted ? KelvoTheme::withOpacity(white, 0.9) : secondary, keyCapFill, ground),
                 Qt::AlignCenter);
        trailingLeft = keyCap.left();
    } else {
        const QFontMetricsF metrics(m_categoryFont);
        // A long category (a branch list of a long repository name) keeps at most a third of the row.
        const qreal room = content.width() / 3;
        // With content 540 wide, the category gets at most 180.
        const qreal width = RowText::fittedWidth(item.category, metrics, room);
        const QRectF label(content.right() - width, content.top(), width, content.height());
        drawLine(*painter, label, item.category, m_categoryFont,
                 TextContrast::readable(KelvoTheme::withOpacity(highlighted ? white : secondary, highlighted ? 0.75 : 0.7),
                                        ground),
                 Qt::AlignRight | Qt::AlignVCenter);
        trailingLeft = label.left();
    }

    const qreal textLeft = content.left() + symbolColumn + spacing;
    // For a row starting at 0, the texts begin at 20 + 22 + 10 = 52. A category 180 wide starts at
    // 380, which leaves them 380 - 10 - 52 = 318.
    const qreal textWidth = trailingLeft - spacing - textLeft;
    const qreal titleHeight = QFontMetricsF(m_titleFont).height();
    const qreal subtitleHeight = QFontMetricsF(m_subtitleFont).height();
    // Centres both lines as one block, which spreads what rounding up the row height added evenly
    // above and below.
    const qreal top = content.center().y() - (titleHeight + lineGap + subtitleHeight) / 2;
    drawLine(*painter, QRectF(textLeft, top, textWidth, titleHeight), item.title, m_titleFont, primary);
    drawLine(*painter, QRectF(textLeft, top + titleHeight + lineGap, textWidth, subtitleHeight), item.subtitle,
             m_subtitleFont, secondary);
    painter->restore();
}
