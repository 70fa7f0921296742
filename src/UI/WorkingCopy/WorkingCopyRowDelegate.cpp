/*
 * Measures and paints the rows of the working-copy list and computes the rectangles that clicks
 * are tested against. paint fetches the row from the model, prepares a row of an opening or
 * closing section, and paintRow passes it on by kind. File rows are laid out from both ends: check
 * box and badge from the left, the image mark or line counts from the right, and the name takes
 * what remains. The list view uses checkBoxRect and sectionActionRect too, so a change to either
 * moves both the drawing and its click target.
 */
#include "UI/DesignSystem/TextContrast.h"
#include "UI/DesignSystem/RowPainting.h"
#include "UI/WorkingCopy/WorkingCopyRowDelegate.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/FileStatusBadge.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/RowText.h"
#include "UI/DesignSystem/SectionBodyMotion.h"
#include "UI/DesignSystem/ShapePainting.h"
#include "UI/DesignSystem/SymbolPixmap.h"
#include "UI/WorkingCopy/WorkingCopyListModel.h"
#include "UI/WorkingCopy/WorkingCopyListTexts.h"

#include <QPainter>

#include <cmath>

namespace {

using Kind = WorkingCopyListRow::Kind;

// Row heights, in logical pixels.
constexpr int sectionHeaderHeight = 28;
constexpr int emptySectionTextHeight = 44;
constexpr int sectionDividerHeight = 9;
constexpr int folderHeaderHeight = 22;
constexpr int fileRowWithFolderHeight = 40;
constexpr int fileRowHeight = 29;

// File rows: the card sits 6 in from the list's edges; its content starts 12 in (24 under a folder).
constexpr int cardMargin = 6;
// Measured from the card's edge, not the row's; it is also the gap between the trailing mark and
// the card's right edge.
constexpr int contentInset = 12;
constexpr int indentedContentInset = 24;
constexpr int checkBoxSide = 14;
constexpr int spacing = 8;

// The device's pixel ratio goes into the request so the symbol suits a scaled display; a null
// pixmap leaves the box empty.
void drawSymbol(QPainter& painter, QStringView symbol, const QRectF& box, const QColor& tint) {
    const QPixmap pixmap = symbolPixmap(symbol, box.size(), tint, painter.device()->devicePixelRatioF());
    if (!pixmap.isNull()) painter.drawPixmap(box.topLeft(), pixmap);
}

// Centred vertically only: `left` is the square's left edge. With centreY 14.5 and side 12 it runs
// from 8.5 to 20.5.
QRectF centredBox(qreal left, qreal centreY, qreal side) { return {left, centreY - side / 2, side, side}; }

}  // namespace

WorkingCopyRowDelegate::WorkingCopyRowDelegate(const WorkingCopyListModel& model,
                                               std::function<std::optional<QUuid>()> selectedFileID, QObject* parent)
    : QStyledItemDelegate(parent), m_model(model), m_selectedFileID(std::move(selectedFileID)) {}

int WorkingCopyRowDelegate::fileRowHeight(bool showsFolderLine) {
    // The `::` is needed because inside the class fileRowHeight names this function, which hides
    // the constant.
    return showsFolderLine ? fileRowWithFolderHeight : ::fileRowHeight;
}

int WorkingCopyRowDelegate::fullRowHeight(const WorkingCopyListRow& row, const QList<FileChange>& files) {
    switch (row.kind) {
    case Kind::sectionHeader:
        return sectionHeaderHeight;
    case Kind::emptySectionText:
        return emptySectionTextHeight;
    case Kind::sectionDivider:
        return sectionDividerHeight;
    case Kind::folderHeader:
        return folderHeaderHeight;
    // In the flat layout "src/main.cpp" gets 40 and "README.md" gets 29; an indented row gets 29
    // whatever its path. The test must agree with showsFolder in paintFile, or the folder line
    // would lack its room.
    case Kind::file:
        // The folder line is left out under a folder header, which names it, and for a file at the root.
        return fileRowHeight(!row.isIndented && files[row.fileIndex].path.contains(u'/'));
    }
    return 0;
}

QSize WorkingCopyRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    // A top-to-bottom QListView stretches its rows to the viewport, so the width can stay 0. A
    // fractional height is rounded up: 12.25 takes 13 pixels.
    return {0, int(std::ceil(m_model.shownRowHeight(index.row())))};
}

QRect WorkingCopyRowDelegate::checkBoxRect(const QRect& rowRect, bool isIndented) {
    // For a row starting at 0 the box starts at 6 + 12 = 18, or at 6 + 24 = 30 under a folder
    // header.
    const int left = rowRect.left() + cardMargin + (isIndented ? indentedContentInset : contentInset);
    // QRect::center rounds down for an even height, which the + 1 makes up for: a row of 40 from 0
    // has its centre at 19, so the box starts at 13 and ends at 27, with its middle at 20. In a
    // row of 29 it runs from 8 to 22, half a pixel low.
    return {left, rowRect.center().y() - checkBoxSide / 2 + 1, checkBoxSide, checkBoxSide};
}

QRect WorkingCopyRowDelegate::sectionActionRect(const QRect& rowRect, bool isStagedSection) {
    // The font must be the one paintSectionHeader draws the action with, or the rectangle would
    // not fit the text.
    const QFontMetrics metrics(DesignFonts::system(11, QFont::Medium));
    const int width = metrics.horizontalAdvance(WorkingCopyListTexts::sectionActionTitle(isStagedSection)) + 8;
    // The 8 added to the width is 4 of padding on each side, and the + 4 lets the right padding
    // reach into the margin, so the text itself ends 12 before right(). With right() at 344 and a
    // text 50 wide, the rectangle is 58 wide from 278 to 336 and the text runs from 282 to 332.
    return {rowRect.right() - 12 - width + 4, rowRect.top() + 4, width, rowRect.height() - 8};
}

void WorkingCopyRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    const WorkingCopyListRow& row = m_model.row(index.row());
    // Undone by the restore at the end, so the pens, fonts and hints set for one row do not carry
    // over to the next.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // A row of an opening or closing section shows its top part, laid out at its full height.
    QStyleOptionViewItem shown = option;
    if (const auto fraction = m_model.bodyFraction(index.row()))
        shown.rect = SectionBodyMotion::beginPaintingLine(*painter, option.rect, fullRowHeight(row, m_model.files()),
                                                          *fraction);
    paintRow(*painter, shown, row);
    painter->restore();
}

void WorkingCopyRowDelegate::paintRow(QPainter& painter, const QStyleOptionViewItem& option,
                                      const WorkingCopyListRow& row) const {
    switch (row.kind) {
    case Kind::file:
        paintFile(painter, option, row);
        break;
    case Kind::sectionHeader:
        paintSectionHeader(painter, option, row);
        break;
    case Kind::folderHeader:
        paintFolderHeader(painter, option, row);
        break;
    case Kind::emptySectionText:
        paintEmptySectionText(painter, option, row);
        break;
    case Kind::sectionDivider: {
        // The half pixel centres the 1-wide pen on one pixel row, so antialiasing does not spread
        // it over two: in a row of 9 from 0, y is 4.5 and the line fills pixel 4.
        const qreal y = option.rect.center().y() + 0.5;
        painter.setPen(QPen(KelvoTheme::withOpacity(ForegroundStyle::primary(option.palette), 0.12), 1));
        painter.drawLine(QPointF(option.rect.left(), y), QPointF(option.rect.right() + 1, y));
        break;
    }
    }
}

void WorkingCopyRowDelegate::paintFile(QPainter& painter, const QStyleOptionViewItem& option,
                                       const WorkingCopyListRow& row) const {
    const FileChange& file = m_model.files()[row.fileIndex];
    const QPalette& palette = option.palette;
    const QColor accent = StandardColors::accent(palette);
    // An empty optional equals no id, so without a selection no row gets a card.
    const bool isSelected = m_selectedFileID() == file.id;
    // As a QRectF its right() is the true edge, whereas QRect::right() is the last pixel inside,
    // one less. That is why the QRect check box needs a + 1 below and the card does not.
    const QRectF card = QRectF(option.rect).adjusted(cardMargin, 0, -cardMargin, 0);
    if (isSelected) {
        ShapePainting::fillAndStrokeInside(painter, card, 6, KelvoTheme::withOpacity(accent, 0.15),
                                           KelvoTheme::withOpacity(accent, 0.42));
    }

    const qreal centreY = option.rect.top() + option.rect.height() / 2.0;
    const QRect checkBox = checkBoxRect(option.rect, row.isIndented);
    drawSymbol(painter, file.isStaged ? u"checkmark.square.fill" : u"square", checkBox,
               file.isStaged ? accent : KelvoTheme::withOpacity(ForegroundStyle::secondary(palette), 0.65));

    // For a row from 0 without a folder header, the check box covers 18 to 32 and the badge starts
    // at 31 + 1 + 8 = 40.
    const QRectF badge = centredBox(checkBox.right() + 1 + spacing, centreY, FileStatusBadge::badgeSize.width());
    // The selection card changes what lies behind the content, so the badge, the counts and the
    // folder line are all given the ground for this state.
    const QColor ground = RowPainting::rowGround(option, isSelected);
    FileStatusBadge::paint(painter, badge, file.status, /*onAccent*/ false, palette, ground);

    // The trailing mark, right-aligned inside the card: the image symbol, or the line counts.
    qreal trailingLeft = card.right() - contentInset;
    const QFont countFont = DesignFonts::monospaced(10.5, QFont::Medium);
    // The image mark wins over the counts, which are left out even if there are some. A file with
    // neither leaves trailingLeft at the inset, and the name gets that room.
    if (file.isBinaryImage) {
        const QRectF box = centredBox(trailingLeft - 12, centreY, 12);
        drawSymbol(painter, u"photo", box, ForegroundStyle::secondary(palette));
        trailingLeft = box.left();
    } else if (file.additions > 0 || file.deletions > 0) {
        painter.setFont(countFont);
        const QFontMetricsF metrics(countFont);
        // Each call moves trailingLeft left by the text's width and then by a gap of 4. From 327,
        // a "-3" of width 13 is drawn at 314 and leaves 310; a "+12" of width 20 is then drawn at
        // 290 and leaves 286.
        const auto drawCount = [&](const QString& text, const QColor& color) {
            const qreal width = metrics.horizontalAdvance(text);
            trailingLeft -= width;
            painter.setPen(TextContrast::readable(color, ground));
            painter.drawText(QRectF(trailingLeft, card.top(), width, card.height()), Qt::AlignVCenter, text);
            trailingLeft -= 4;
        };
        // Drawn from the right: deletions last in reading order.
        if (file.deletions > 0)
            drawCount(u'-' + QString::number(file.deletions), StandardColors::color(StandardColors::Name::red, palette));
        if (file.additions > 0)
            drawCount(u'+' + QString::number(file.additions),
                      StandardColors::color(StandardColors::Name::green, palette));
        // Takes back the gap after the last count drawn, so trailingLeft is again the left edge of
        // the mark: 286 becomes 290.
        trailingLeft += 4;
    }

    const qreal textLeft = badge.right() + spacing;
    // Keeps 6 clear before the trailing mark. In a narrow column the difference can fall below
    // zero, hence the clamp.
    const qreal textWidth = std::max<qreal>(0, trailingLeft - 6 - textLeft);
    const QFont nameFont = DesignFonts::system(12.5, isSelected ? QFont::DemiBold : QFont::Normal);
    // Measured in the weight that is drawn: a selected name is bolder, so it may be elided sooner.
    const QFontMetricsF nameMetrics(nameFont);
    const QString folder = file.directoryPath();
    const bool showsFolder = !row.isIndented && !folder.isEmpty();
    const QFont folderFont = DesignFonts::system(10.5);
    const QFontMetricsF folderMetrics(folderFont);
    // Name and folder are centred as one block. With line heights of 16 and 13 the block is 30
    // high; in a row of 40 from 0 it starts at 5, and the folder line runs from 22 to 35.
    const qreal blockHeight = nameMetrics.height() + (showsFolder ? 1 + folderMetrics.height() : 0);
    const qreal top = centreY - blockHeight / 2;

    painter.setFont(nameFont);
    painter.setPen(ForegroundStyle::primary(palette));
    // Cut in the middle, so both the start of the name and its extension stay visible.
    painter.drawText(QRectF(textLeft, top, textWidth, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     RowText::elided(file.fileName(), nameMetrics, Qt::ElideMiddle, textWidth));
    if (showsFolder) {
        painter.setFont(folderFont);
        painter.setPen(TextContrast::readable(ForegroundStyle::secondary(palette), ground));
        // Cut at the head, so the deepest folders stay readable.
        painter.drawText(QRectF(textLeft, top + nameMetrics.height() + 1, textWidth, folderMetrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, RowText::elided(folder, folderMetrics, Qt::ElideLeft,
                                                                           textWidth));
    }
}

void WorkingCopyRowDelegate::paintSectionHeader(QPainter& painter, const QStyleOptionViewItem& option,
                                                const WorkingCopyListRow& row) const {
    const QPalette& palette = option.palette;
    const QRect rect = option.rect;
    const qreal centreY = rect.top() + rect.height() / 2.0;
    const QColor secondary = ForegroundStyle::secondary(palette);
    qreal left = rect.left() + 12;
    drawSymbol(painter, row.isExpanded ? u"chevron.down" : u"chevron.right", centredBox(left, centreY, 9),
               ForegroundStyle::control(secondary, palette));
    // A slot of 10 for the chevron and a gap of 5 put the title 27 from the row's left edge.
    left += 10 + 5;

    const QFont titleFont = DesignFonts::system(11.5, QFont::DemiBold);
    const QString title = WorkingCopyListTexts::sectionTitle(row.isStagedSection);
    painter.setFont(titleFont);
    painter.setPen(secondary);
    const qreal titleWidth = QFontMetricsF(titleFont).horizontalAdvance(title);
    // One wider than measured, so rounding does not clip the last letter.
    painter.drawText(QRectF(left, rect.top(), titleWidth + 1, rect.height()), Qt::AlignVCenter, title);
    left += titleWidth + 5;

    const qsizetype count = row.isStagedSection ? m_model.layout().stagedCount : m_model.layout().unstagedCount;
    const QFont countFont = DesignFonts::monospaced(10.5, QFont::DemiBold);
    const QFontMetricsF countMetrics(countFont);
    const QString countText = QString::number(count);
    // The capsule is 1 taller than the digits above and below and 5.5 wider on each side, so it
    // grows with the number.
    const QRectF capsule(left, centreY - (countMetrics.height() + 2) / 2,
                         countMetrics.horizontalAdvance(countText) + 11, countMetrics.height() + 2);
    ShapePainting::fillCapsule(painter, capsule, KelvoTheme::withOpacity(ForegroundStyle::primary(palette), 0.07));
    painter.setFont(countFont);
    painter.drawText(capsule, Qt::AlignCenter, countText);

    // The same condition as in the list view's activate, so the action is clickable just when it
    // is drawn. The count is the filtered one: a filter that hides the section's every file also
    // takes the action away.
    if (count > 0) {
        painter.setFont(DesignFonts::system(11, QFont::Medium));
        painter.setPen(ForegroundStyle::signal(StandardColors::accent(palette), palette));
        painter.drawText(sectionActionRect(rect, row.isStagedSection), Qt::AlignCenter,
                         WorkingCopyListTexts::sectionActionTitle(row.isStagedSection));
    }
}

void WorkingCopyRowDelegate::paintFolderHeader(QPainter& painter, const QStyleOptionViewItem& option,
                                               const WorkingCopyListRow& row) const {
    const QRect rect = option.rect;
    const QColor secondary = ForegroundStyle::secondary(option.palette);
    // 6 above and 2 below: the header sits close to the files it names.
    const qreal centreY = rect.top() + 6 + (rect.height() - 8) / 2.0;
    const qreal left = rect.left() + 14;
    // In a row of 22 from 0 the centre is 6 + 14 / 2 = 13, so the symbol runs from 7.5 to 18.5.
    drawSymbol(painter, u"folder.fill", centredBox(left, centreY, 11), secondary);
    const QFont font = DesignFonts::system(11, QFont::Medium);
    const QFontMetricsF metrics(font);
    // 14 + 11 + 5 = 30, the same left edge as the check boxes of the indented files below (6 +
    // 24).
    const qreal textLeft = left + 11 + 5;
    const qreal width = std::max<qreal>(0, rect.right() - 14 - textLeft);
    painter.setFont(font);
    painter.setPen(secondary);
    painter.drawText(QRectF(textLeft, centreY - metrics.height() / 2, width, metrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, RowText::elided(row.folder, metrics, Qt::ElideLeft, width));
}

void WorkingCopyRowDelegate::paintEmptySectionText(QPainter& painter, const QStyleOptionViewItem& option,
                                                   const WorkingCopyListRow& row) const {
    painter.setFont(DesignFonts::system(11.5));
    painter.setPen(ForegroundStyle::tertiary(option.palette));
    // The row's height is fixed, so the wrapped text has 44 - 8 - 8 = 28 to fit in; a longer text
    // would need a larger emptySectionTextHeight.
    painter.drawText(option.rect.adjusted(14, 8, -14, -8), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                     WorkingCopyListTexts::emptySectionText(row.isStagedSection));
}
