/*
 * Paints a file row from both ends towards the middle: the card and symbol fix the left edge of
 * the text, the size takes what it needs on the right, and the path gets the rest. The record
 * comes from the model by row number, not through item data roles.
 */
#include "UI/Worktrees/LFSFileRowDelegate.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/RowPainting.h"
#include "UI/Worktrees/LFSRowPainting.h"

#include <QPainter>

#include <algorithm>

LFSFileRowDelegate::LFSFileRowDelegate(const RecordListModel<GitLFSFile>& model, QObject* parent)
    : QStyledItemDelegate(parent), m_model(model) {}

QSize LFSFileRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const { return {0, rowHeight}; }

void LFSFileRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const GitLFSFile& file = m_model.record(index.row());
    const QPalette& palette = option.palette;
    // The size text changes font and pen, so the painter's state is restored for the next row.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QColor tint = file.isDownloaded ? KelvoTheme::aquamarine()
                                          : StandardColors::color(StandardColors::Name::orange, palette);
    const int textLeft = LFSRowPainting::paintRow(
        *painter, option, file.isDownloaded ? u"checkmark.circle.fill" : u"icloud.and.arrow.down", tint);

    int right = option.rect.right() - LFSRowPainting::horizontalPadding;
    if (!file.sizeText.isEmpty()) {
        const QFont sizeFont = DesignFonts::monospaced(11);
        const int width = QFontMetrics(sizeFont).horizontalAdvance(file.sizeText) + 2;
        painter->setFont(sizeFont);
        painter->setPen(ForegroundStyle::secondary(palette));
        painter->drawText(QRect(right - width, option.rect.top(), width, option.rect.height()),
                          Qt::AlignRight | Qt::AlignVCenter, file.sizeText);
        // A size 60 wide moves the path's end 68 to the left; without a size the path runs up to
        // the padding.
        right -= width + 8;
    }
    const QFont pathFont = DesignFonts::monospaced(12);
    // In a very narrow row the size can reach past textLeft, so the width is held at zero rather
    // than negative.
    const QRect pathRect(textLeft, option.rect.top(), std::max(0, right - textLeft), option.rect.height());
    RowPainting::drawElidedText(*painter, pathRect, pathFont, ForegroundStyle::primary(palette), file.path,
                                Qt::ElideMiddle);
    painter->restore();
}
