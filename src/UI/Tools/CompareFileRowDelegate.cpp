/*
 * Paints a changed file's row by working inwards from both ends. The status badge moves the left
 * edge on, the change counts move the right edge back, and name and folder share the width left
 * between them. The order is therefore fixed: the text can be measured only after badge and counts
 * are placed.
 */
#include "UI/DesignSystem/TextContrast.h"
#include "UI/Tools/CompareFileRowDelegate.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/FileStatusBadge.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/RowPainting.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int horizontalPadding = 8;

}  // namespace

CompareFileRowDelegate::CompareFileRowDelegate(const RecordListModel<FileChange>& model, QObject* parent)
    : QStyledItemDelegate(parent), m_model(model) {}

QSize CompareFileRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    // The view decides the width; only the height is asked for.
    return {0, rowHeight};
}

void CompareFileRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    const FileChange& file = m_model.record(index.row());
    const QPalette& palette = option.palette;
    // The inset keeps the rounded selection clear of the row's edges, and all the content is
    // placed inside it.
    const QRect row = option.rect.adjusted(4, 1, -4, -1);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (option.state & QStyle::State_Selected) {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(row), 6, 6);
        painter->fillPath(shape, KelvoTheme::withOpacity(StandardColors::accent(palette), 0.16));
    }

    int x = row.left() + horizontalPadding;
    // Takes the same 0.16 as the selection fill above, so badge and counts are matched to the
    // colour that is really behind them.
    const QColor ground = RowPainting::rowGround(option, option.state & QStyle::State_Selected, 0.16);
    FileStatusBadge::paint(*painter, QRectF(x, row.top(), FileStatusBadge::badgeSize.width(), row.height()),
                           file.status, false, palette, ground);
    x += FileStatusBadge::badgeSize.width() + 7;

    // The counts, from the right edge; each only when it is not zero.
    int right = row.right() - horizontalPadding;
    const QFont countFont = DesignFonts::monospaced(10);
    const QFontMetrics countMetrics(countFont);
    painter->setFont(countFont);
    // Draws one count ending at `right`, then moves `right` past it: from 292, a text 12 wide
    // starts at 280 and leaves 277 for the next.
    const auto drawCount = [&](const QString& text, const QColor& color) {
        const int width = countMetrics.horizontalAdvance(text);
        painter->setPen(TextContrast::readable(color, ground));
        painter->drawText(QRect(right - width, row.top(), width, row.height()), Qt::AlignRight | Qt::AlignVCenter, text);
        right -= width + 3;
    };
    // Deletions go first because drawing runs from the right; the row then reads "+12 -3".
    if (file.deletions > 0)
        drawCount(QStringLiteral("-") + QString::number(file.deletions),
                  StandardColors::color(StandardColors::Name::red, palette));
    if (file.additions > 0)
        drawCount(QStringLiteral("+") + QString::number(file.additions),
                  StandardColors::color(StandardColors::Name::green, palette));

    // Keeps 4 pixels clear before the counts and never goes negative in a narrow row.
    const int textWidth = std::max(0, right - 4 - x);
    const QFont nameFont = DesignFonts::system(12, QFont::Medium);
    const QFont folderFont = DesignFonts::monospaced(10);
    const QString folder = file.directoryPath();
    const int nameHeight = QFontMetrics(nameFont).height();
    // Includes the 1 pixel gap above the folder line, which is taken off again when that line is
    // drawn. Without a folder it is 0 and the name is centred alone; with heights 16 and 13 + 1,
    // the pair starts 15 above the centre.
    const int folderHeight = folder.isEmpty() ? 0 : QFontMetrics(folderFont).height() + 1;
    const int top = row.center().y() - (nameHeight + folderHeight) / 2;
    RowPainting::drawElidedText(*painter, QRect(x, top, textWidth, nameHeight), nameFont,
                                ForegroundStyle::primary(palette), file.fileName());
    if (!folder.isEmpty()) {
        // Elided at the left, so the folder nearest the file stays readable in a long path.
        RowPainting::drawElidedText(*painter, QRect(x, top + nameHeight + 1, textWidth, folderHeight - 1), folderFont,
                                    ForegroundStyle::secondary(palette), folder, Qt::ElideLeft);
    }
    painter->restore();
}
