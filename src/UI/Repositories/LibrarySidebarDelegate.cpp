/*
 * Draws each sidebar row by hand from the data in LibrarySidebarModel, taking only the row number
 * from the index. sizeHint fixes the row heights that the offsets in paint depend on, so the two
 * have to change together. paint treats headers first and returns early; other rows get their
 * symbol and colours from filterLook, then a highlight, and then the count, title and detail. The
 * Folders header's buttons are not widgets: headerButtons computes their rectangles, and paint
 * draws a symbol in each.
 */
#include "UI/Repositories/LibrarySidebarDelegate.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/RowPainting.h"
#include "UI/DesignSystem/TextContrast.h"
#include "UI/Sidebar/SidebarPainting.h"

#include <QPainter>

namespace {

using Kind = LibrarySidebarRow::Kind;

constexpr qreal rowMargin = 8;  // between the list's edge and a row's highlight
constexpr qreal padding = 8;    // inside the highlight

struct FilterLook {
    QString symbol;
    QColor symbolColor;
    QColor highlight;
};

FilterLook filterLook(const LibrarySidebarRow& row, const QPalette& palette) {
    const QColor accent = StandardColors::accent(palette);
    switch (row.filter.kind()) {
    case LibraryFilter::Kind::favorites: {
        const QColor orange = StandardColors::color(StandardColors::Name::orange, palette);
        return {QStringLiteral("star.fill"), orange, orange};
    }
    case LibraryFilter::Kind::dirty: {
        const QColor teal = StandardColors::color(StandardColors::Name::teal, palette);
        return {QStringLiteral("pencil.circle.fill"), teal, teal};
    }
    case LibraryFilter::Kind::ungrouped: return {QStringLiteral("tray"), ForegroundStyle::secondary(palette), accent};
    case LibraryFilter::Kind::folder: {
        // A row with a folder filter must also carry its folder, since it is dereferenced
        // unchecked; the model's reload fills in both.
        const QColor tint = color(row.folder->tint);
        return {row.folder->symbolName, tint, tint};
    }
    case LibraryFilter::Kind::github:
        return {QStringLiteral("globe"), row.isSignedIn ? accent : ForegroundStyle::secondary(palette), accent};
    case LibraryFilter::Kind::all:
    // These kinds share the grid symbol and the accent colour returned after the switch.
    case LibraryFilter::Kind::gitlab: break;
    }
    return {QStringLiteral("square.grid.2x2"), accent, accent};
}

}  // namespace

LibrarySidebarDelegate::LibrarySidebarDelegate(const LibrarySidebarModel& model, QObject* parent)
    : QStyledItemDelegate(parent), m_model(model) {}

QSize LibrarySidebarDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const LibrarySidebarRow& row = m_model.row(index.row());
    int height = 30;
    // Header titles sit at the bottom of their row, so the 8 extra pixels of a later header become
    // space above it, separating it from the previous section.
    if (row.kind == Kind::header) height = index.row() == 0 ? 26 : 34;
    else if (!row.detail.isEmpty()) height = 42;
    return QSize(option.rect.width(), height);
}

QList<LibrarySidebarDelegate::HeaderButtonRect> LibrarySidebarDelegate::headerButtons(const QRectF& rowRect,
                                                                                      const LibrarySidebarFolderControls& controls) {
    QList<HeaderButton> shown;
    if (controls.showsSortMenu) shown.append(HeaderButton::sortMenu);
    if (controls.showsAutoGroup) shown.append(HeaderButton::autoGroup);
    shown.append(HeaderButton::newFolder);
    QList<HeaderButtonRect> rects;
    // Worked example for a row from x = 0 to 240 with all three buttons: right starts at 240 - 8 -
    // 8 = 224, so new-folder spans 206 to 224, auto-group 182 to 200 and the sort menu 158 to 176.
    qreal right = rowRect.right() - rowMargin - padding;
    const qreal top = rowRect.bottom() + 1 - 4 - 18;
    // Placing runs from the last button to the first, so new-folder keeps the trailing edge
    // whichever others are hidden. Prepending restores left-to-right order, which paint needs when
    // it takes the first rectangle as the leftmost.
    for (auto button = shown.crbegin(); button != shown.crend(); ++button) {
        rects.prepend({*button, QRectF(right - 18, top, 18, 18)});
        right -= 18 + 6;
    }
    return rects;
}

void LibrarySidebarDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const LibrarySidebarRow& row = m_model.row(index.row());
    const QPalette& palette = option.palette;
    const QColor primary = ForegroundStyle::primary(palette);
    const QColor secondary = ForegroundStyle::secondary(palette);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF itemRect = option.rect;

    if (row.kind == Kind::header) {
        // The vertical formula matches the one in headerButtons, which keeps the title on the same
        // 18-pixel line as the buttons.
        const QRectF titleRect(itemRect.left() + rowMargin + padding, itemRect.bottom() + 1 - 4 - 18, itemRect.width(), 18);
        const auto buttons = row.isFoldersHeader ? headerButtons(itemRect, m_model.folderControls()) : QList<HeaderButtonRect>{};
        // The title ends 4 pixels before the leftmost button, or at the row's edge in a header
        // without buttons.
        const qreal titleRight = buttons.isEmpty() ? itemRect.right() : buttons.first().rect.left() - 4;
        SidebarPainting::text(*painter, QRectF(titleRect.left(), titleRect.top(), titleRight - titleRect.left(), 18), row.title,
                              DesignFonts::system(11, QFont::DemiBold), secondary);
        for (const HeaderButtonRect& button : buttons) {
            QString symbol = QStringLiteral("folder.badge.plus");
            QColor tint = secondary;
            if (button.button == HeaderButton::autoGroup) symbol = QStringLiteral("wand.and.stars");
            if (button.button == HeaderButton::sortMenu) {
                symbol = QStringLiteral("arrow.up.arrow.down");
                // The accent tint shows that the folders are in some order other than the manual
                // one.
                if (m_model.folderControls().sortOrder != FolderSortOrder::manual) tint = StandardColors::accent(palette);
            }
            SidebarPainting::symbol(*painter, symbol, button.rect, 11, tint);
        }
        painter->restore();
        return;
    }

    const FilterLook look = filterLook(row, palette);
    const QRectF rowRect = itemRect.adjusted(rowMargin, 1, -rowMargin, -1);
    // Selection is read from the model's filter, not from the view's selection state in the
    // option, so the highlight follows the store.
    const bool selected = m_model.selectedFilter() == row.filter;
    // While nothing is being dropped on, the target ID is empty and equals no folder's ID.
    const bool dropTarget = row.folder && m_dropTargetFolderID == row.folder->id;
    SidebarPainting::rowHighlight(*painter, rowRect, selected, dropTarget, look.highlight);
    // A highlighted row's count and detail are chosen against its tint.
    const QPalette onRow = RowPainting::paletteOnGround(
        palette, TextContrast::laidOver(SidebarPainting::rowHighlightFill(selected, dropTarget, look.highlight),
                                        RowPainting::rowGround(option, false)));
    const QColor secondaryOnRow = ForegroundStyle::secondary(onRow);

    const QRectF content = rowRect.adjusted(padding, 5, -padding, -5);
    SidebarPainting::symbol(*painter, look.symbol, QRectF(content.left(), content.top(), 18, content.height()), 12.5,
                            look.symbolColor);
    // A folder shows its count even at zero; the filter and GitHub rows leave a zero out.
    const bool showsCount = row.kind == Kind::folder || row.count > 0;
    qreal textRight = content.right();
    if (showsCount) {
        const QFont font = DesignFonts::system(11, selected ? QFont::DemiBold : QFont::Medium);
        const QString count = QString::number(row.count);
        const qreal width = SidebarPainting::textWidth(count, font);
        SidebarPainting::text(*painter, QRectF(content.right() - width, content.top(), width + 1, content.height()), count,
                              font, ForegroundStyle::signal(selected ? KelvoTheme::withOpacity(primary, 0.85) : secondaryOnRow, onRow));
        // The title gives up the count's width and an 8-pixel gap: a count 14 pixels wide moves
        // its right end 22 pixels in.
        textRight -= width + 8;
    }
    const qreal textLeft = content.left() + 18 + 8;
    const QFont titleFont = DesignFonts::system(13, selected ? QFont::DemiBold : QFont::Medium);
    if (row.detail.isEmpty()) {
        SidebarPainting::text(*painter, QRectF(textLeft, content.top(), textRight - textLeft, content.height()), row.title,
                              titleFont, primary);
    } else {
        // Title 18, gap 1 and detail 13 make 32 pixels. With the 1-pixel inset and 5-pixel padding
        // above, the text ends 38 pixels down, inside the 42-pixel row that sizeHint gives a row
        // with detail.
        SidebarPainting::text(*painter, QRectF(textLeft, content.top(), textRight - textLeft, 18), row.title, titleFont, primary);
        SidebarPainting::text(*painter, QRectF(textLeft, content.top() + 19, textRight - textLeft, 13), row.detail,
                              DesignFonts::system(10.5), secondaryOnRow);
    }
    painter->restore();
}
