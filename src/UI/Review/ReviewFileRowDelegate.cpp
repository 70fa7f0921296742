/*
 * Paints one changed-file row straight from the list model; the style option supplies only the
 * rectangle, the state and the palette. Painting works inwards from both edges: the badge moves
 * `left` forward, the line counts and the comment count move `right` back, and the name and folder
 * share what remains between them. Whether a file has a folder decides both the row height and how
 * the text is stacked, so the two places must agree.
 */
#include "UI/DesignSystem/TextContrast.h"
#include "UI/DesignSystem/RowPainting.h"
#include "UI/Review/ReviewFileRowDelegate.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/FileStatusBadge.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/RowText.h"
#include "UI/DesignSystem/ShapePainting.h"
#include "UI/DesignSystem/SymbolPixmap.h"
#include "UI/Review/ReviewFileListModel.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

constexpr int rowWithFolderHeight = 38;
constexpr int rowHeight = 28;
constexpr int cardMargin = 6;
constexpr int spacing = 7;

QFont nameFont() { return DesignFonts::system(12, QFont::Medium); }
QFont folderFont() { return DesignFonts::monospaced(10); }
QFont countFont() { return DesignFonts::system(9.5, QFont::DemiBold); }
QFont linesFont() { return DesignFonts::monospaced(10); }

}  // namespace

// The model is kept by reference and must outlive the delegate. Rows are looked up in it by the
// view's row number, without a range check, so the view has to show this very model and not a
// sorting or filtering proxy.
ReviewFileRowDelegate::ReviewFileRowDelegate(const ReviewFileListModel& model, QObject* parent)
    : QStyledItemDelegate(parent), m_model(model) {}

QSize ReviewFileRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    return {0, m_model.fileAt(index.row()).directoryPath().isEmpty() ? rowHeight : rowWithFolderHeight};
}

void ReviewFileRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const PRChangedFile& file = m_model.fileAt(index.row());
    const QPalette& palette = option.palette;
    const QColor accent = StandardColors::accent(palette);
    // The view shares one painter among its rows, so the font, pen and render hint set here are
    // undone by restore() at the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // One pixel is left free above and below, so the cards of two adjoining selected rows do not
    // touch.
    const QRectF card = QRectF(option.rect).adjusted(cardMargin, 1, -cardMargin, -1);
    if (option.state & QStyle::State_Selected)
        ShapePainting::fillAndStrokeInside(*painter, card, 6, KelvoTheme::withOpacity(accent, 0.15),
                                           KelvoTheme::withOpacity(accent, 0.42));
    const qreal centreY = card.center().y();
    qreal left = card.left() + 8;
    qreal right = card.right() - 8;

    // The background the row has in its present state. The badge and the text contrast are worked
    // out against it, so a selected row may get other colours than an unselected one.
    const QColor ground = RowPainting::rowGround(option, option.state & QStyle::State_Selected);
    FileStatusBadge::paint(*painter, QRectF(left, centreY - 8.5, 17, 17), file.mappedFileStatus(), false, palette, ground);
    left += 17 + spacing;

    // Line counts at the trailing edge, then the comment count before them.
    painter->setFont(linesFont());
    const QFontMetricsF linesMetrics(linesFont());
    // Draws a text that ends at `right`, then moves `right` past it and a gap of 3. With `right`
    // at 286 and a text 20 wide, it starts at 266 and leaves `right` at 263. Calls therefore run
    // from the edge inwards, which puts the deletions, drawn first, to the right of the additions.
    // The rectangle is one pixel wider than the text so that rounding does not cut it.
    const auto drawTrailing = [&](const QString& text, const QColor& color, const QFontMetricsF& metrics) {
        const qreal width = metrics.horizontalAdvance(text);
        painter->setPen(TextContrast::readable(color, ground));
        painter->drawText(QRectF(right - width, card.top(), width + 1, card.height()), Qt::AlignVCenter | Qt::AlignLeft, text);
        right -= width + 3;
    };
    if (file.deletions > 0)
        drawTrailing(u'-' + QString::number(file.deletions), StandardColors::color(StandardColors::Name::red, palette), linesMetrics);
    if (file.additions > 0)
        drawTrailing(u'+' + QString::number(file.additions), StandardColors::color(StandardColors::Name::green, palette), linesMetrics);
    // Still going from right to left: the number is drawn first, and the bubble then lands in
    // front of it.
    if (const int comments = m_model.commentCountAt(index.row()); comments > 0) {
        right -= 4;
        painter->setFont(countFont());
        const QString text = QString::number(comments);
        const qreal width = QFontMetricsF(countFont()).horizontalAdvance(text);
        const QColor countColor = TextContrast::readable(accent, ground);
        painter->setPen(countColor);
        painter->drawText(QRectF(right - width, card.top(), width + 1, card.height()), Qt::AlignVCenter | Qt::AlignLeft, text);
        right -= width + 3;
        const QPixmap bubble = symbolPixmap(u"text.bubble.fill", QSizeF(10, 10), countColor, painter->device()->devicePixelRatioF());
        painter->drawPixmap(QPointF(right - 10, centreY - 5), bubble);
        right -= 10;
    }
    right -= 4;  // the flexible space keeps at least this much

    // A row 300 wide starting at 0, with no counts, has `left` at 14 + 17 + 7 = 38 and `right` at
    // 286 - 4 = 282, which gives the text 244. In a very narrow row `right` can fall below `left`,
    // hence the floor of 0.
    const qreal textWidth = std::max<qreal>(0, right - left);
    const QString folder = file.directoryPath();
    const QFontMetricsF nameMetrics(nameFont());
    const QFontMetricsF folderMetrics(folderFont());
    const qreal nameHeight = nameMetrics.height();
    // Name and folder are centred as one block: heights of 15 and 12 make 15 + 1 + 12 = 28, so the
    // name starts 14 above the centre.
    const qreal blockHeight = folder.isEmpty() ? nameHeight : nameHeight + 1 + folderMetrics.height();
    const qreal top = centreY - blockHeight / 2;
    painter->setFont(nameFont());
    painter->setPen(ForegroundStyle::primary(palette));
    painter->drawText(QRectF(left, top, textWidth, nameHeight), Qt::AlignVCenter | Qt::AlignLeft,
                      RowText::elided(file.fileNameOnly(), nameMetrics, Qt::ElideRight, textWidth));
    if (!folder.isEmpty()) {
        painter->setFont(folderFont());
        painter->setPen(TextContrast::readable(ForegroundStyle::secondary(palette), ground));
        // The folder is shortened at its start, which keeps the directories nearest the file; the
        // name above is shortened at its end.
        painter->drawText(QRectF(left, top + nameHeight + 1, textWidth, folderMetrics.height()),
                          Qt::AlignVCenter | Qt::AlignLeft, RowText::elided(folder, folderMetrics, Qt::ElideLeft,
                                                                            textWidth));
    }
    painter->restore();
}
