/*
 * Paints a commit row from left to right: first the hash chip, whose width follows its text, then
 * the subject and the byline in what remains. The commit comes from the record model by row
 * number, so the view's rows must be that model's rows.
 */
#include "UI/Tools/CompareCommitRowDelegate.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/Models/ShortCommitID.h"
#include "Core/Platform/StandardColors.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/RowPainting.h"
#include "UI/DesignSystem/TextContrast.h"

#include <QLocale>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int horizontalPadding = 12;

}  // namespace

CompareCommitRowDelegate::CompareCommitRowDelegate(const RecordListModel<Commit>& model, QObject* parent)
    : QStyledItemDelegate(parent), m_model(model) {}

QSize CompareCommitRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    // Asks for no width of its own; paint uses the rectangle the view gives and elides the text to
    // fit.
    return {0, rowHeight};
}

void CompareCommitRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
    const Commit& commit = m_model.record(index.row());
    const QPalette& palette = option.palette;
    const QRect row = option.rect;
    const QColor accent = StandardColors::accent(palette);
    // The view uses one painter for many rows, so font, pen and render hint are put back at the
    // end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    const QFont shaFont = DesignFonts::monospaced(11, QFont::DemiBold);
    const QFontMetrics shaMetrics(shaFont);
    const QString sha = shortCommitID(commit.sha);
    // Leaves 6 pixels on each side of the hash and 2 above and below: text 14 high gives a chip 18
    // high, starting 9 above the centre.
    const QRect chip(row.left() + horizontalPadding, row.center().y() - (shaMetrics.height() + 4) / 2,
                     shaMetrics.horizontalAdvance(sha) + 12, shaMetrics.height() + 4);
    QPainterPath chipShape;
    chipShape.addRoundedRect(QRectF(chip), 4, 4);
    const QColor chipFill = KelvoTheme::withOpacity(accent, 0.12);
    painter->fillPath(chipShape, chipFill);
    painter->setFont(shaFont);
    // The chip's fill is translucent, so the text colour is chosen with both the fill and the
    // row's ground behind it in view.
    painter->setPen(TextContrast::onFill(accent, chipFill,
                                         RowPainting::rowGround(option, option.state & QStyle::State_Selected, 0.16)));
    painter->drawText(chip, Qt::AlignCenter, sha);

    // right() is the chip's last pixel, hence the 1 before the gap of 10: a chip at 12 and 60 wide
    // ends at 71, and the text starts at 82.
    const int x = chip.right() + 1 + 10;
    const int width = std::max(0, row.right() - horizontalPadding - x);
    const QFont subjectFont = DesignFonts::system(12.5, QFont::Medium);
    const QFont bylineFont = DesignFonts::system(11);
    const int subjectHeight = QFontMetrics(subjectFont).height();
    const int bylineHeight = QFontMetrics(bylineFont).height();
    // Centres both lines as one block: heights 16 and 13 with the gap of 2 make 31, so the block
    // starts 15 above the centre.
    const int top = row.center().y() - (subjectHeight + 2 + bylineHeight) / 2;
    RowPainting::drawElidedText(*painter, QRect(x, top, width, subjectHeight), subjectFont,
                                ForegroundStyle::primary(palette), commit.subject);
    const QString byline = commit.authorName + QStringLiteral(" \u00B7 ") +
                           QLocale().toString(commit.date.toLocalTime(), QLocale::ShortFormat);
    RowPainting::drawElidedText(*painter, QRect(x, top + subjectHeight + 2, width, bylineHeight), bylineFont,
                                ForegroundStyle::secondary(palette), byline);
    painter->restore();
}
