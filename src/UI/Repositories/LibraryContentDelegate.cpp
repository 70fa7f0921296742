/*
 * Sizes and draws the lines of the repository list, reading their content from the model by row
 * number. The view asks sizeHint for the room a line takes; paint then settles the line's
 * rectangle and passes it on to the drawing of a header or of repositories. Line and button
 * rectangles come from LibraryContentGeometry, which the list view also uses for clicks, so a
 * position changed here alone would no longer match them. The one piece of changing state is the
 * hovered repository's ID, which the view sets and follows with a repaint.
 */
#include "UI/Repositories/LibraryContentDelegate.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/SectionBodyMotion.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/ShapePainting.h"
#include "UI/Repositories/LibraryContentGeometry.h"
#include "UI/Repositories/LibraryContentModel.h"
#include "UI/Repositories/RepositoryItemPainter.h"
#include "UI/Sidebar/SidebarPainting.h"

#include <QAbstractItemView>
#include <QPainter>

#include <algorithm>
#include <cmath>

LibraryContentDelegate::LibraryContentDelegate(const LibraryContentModel& model, QObject* parent)
    : QStyledItemDelegate(parent), m_model(model) {}

QSize LibraryContentDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // Every line spans the list's width.
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    const int width = view ? view->viewport()->width() : option.rect.width();
    // The model's shown height is used rather than the full one of the geometry, so the model
    // decides how much room a line of a moving section gets. Rounding up keeps a fraction from
    // being cut off: 61.2 takes 62 pixels.
    return QSize(width, int(std::ceil(m_model.shownLineHeight(index.row()))));
}

void LibraryContentDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const LibraryContentLine& line = m_model.line(index.row());
    QRectF itemRect = option.rect;
    // A line of an opening or closing section shows its top part, laid out at its full height.
    const auto fraction = m_model.bodyFraction(index.row());
    // Saved before beginPaintingLine receives the painter, so that whatever it changes there is
    // undone before the next line is painted.
    painter->save();
    if (fraction) {
        // Computed from the line itself, because the height of option.rect follows sizeHint and
        // may be the reduced one. It is rounded up in the same way as there.
        const int fullHeight = int(std::ceil(LibraryContentGeometry::lineHeight(line)));
        itemRect = SectionBodyMotion::beginPaintingLine(*painter, option.rect, fullHeight, *fraction);
    }
    paintLine(*painter, line, itemRect, option.palette);
    painter->restore();
}

void LibraryContentDelegate::paintLine(QPainter& painter, const LibraryContentLine& line, const QRectF& itemRect,
                                       const QPalette& palette) const {
    if (line.kind == LibraryContentLine::Kind::sectionHeader) {
        paintSectionHeader(painter, LibraryContentGeometry::sectionHeaderRect(line, itemRect), line.section, palette);
        return;
    }
    // Rectangles and repositories share their positions. A card line yields one rectangle per
    // repository, but a row always yields one, so a row line must hold a repository.
    const QList<QRectF> rects = LibraryContentGeometry::repositoryRects(line, itemRect, m_model.gridColumns());
    for (qsizetype position = 0; position < rects.size(); ++position) {
        const RepositoryItem& repository = line.repositories[size_t(position)];
        // While the pointer is over no repository the hovered ID is empty, and an empty optional
        // equals no ID.
        const RepositoryItemPainter::Look look{&repository, m_model.folderOf(repository), m_model.isActive(repository),
                                               m_hoveredRepositoryID == repository.id, m_model.isMissing(repository)};
        if (line.kind == LibraryContentLine::Kind::row)
            RepositoryItemPainter::paintRow(painter, rects[position], look, palette);
        else
            RepositoryItemPainter::paintCard(painter, rects[position], look, palette);
    }
}

void LibraryContentDelegate::paintSectionHeader(QPainter& painter, const QRectF& rect, int sectionIndex,
                                                const QPalette& palette) const {
    const RepoFolderGroupSection& section = m_model.section(sectionIndex);
    const QColor secondary = ForegroundStyle::secondary(palette);
    const QColor primary = ForegroundStyle::primary(palette);
    // The section without a folder has no tint of its own, so its tile and symbol take the
    // secondary text colour.
    const QColor tint = section.folder ? color(section.folder->tint) : secondary;
    const QColor orange = StandardColors::color(StandardColors::Name::orange, palette);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);

    // x is the left edge of the next piece and moves right as the pieces are drawn. With a header
    // starting at 0 the chevron takes 6 to 18, the tile 25 to 47, and the title starts at 54.
    qreal x = rect.left() + 6;
    const qreal middle = rect.center().y();
    SidebarPainting::symbol(painter,
                            m_model.isCollapsed(sectionIndex) ? QStringLiteral("chevron.right") : QStringLiteral("chevron.down"),
                            QRectF(x, rect.top(), 12, rect.height()), 10, ForegroundStyle::control(secondary, palette));
    x += 12 + 7;
    const QRectF tile(x, middle - 11, 22, 22);
    ShapePainting::fillAndStrokeInside(painter, tile, 6, KelvoTheme::withOpacity(tint, 0.16), Qt::transparent, 0);
    SidebarPainting::symbol(painter, section.symbolName, tile, 11.5, tint);
    x = tile.right() + 7;

    // Where the title and badges should end: 36 before the right edge beside a menu button (6
    // margin, 22 button, 8 gap), otherwise 6 before it.
    const qreal menuLeft = section.folder ? LibraryContentGeometry::sectionMenuRect(rect).left() - 8 : rect.right() - 6;
    const QFont titleFont = DesignFonts::system(13, QFont::DemiBold);
    // 80 is held back for the badges. In a folder header from 0 to 400 the title may take 364 - 54
    // - 80 = 230; the lower bound of 0 keeps a narrow list from giving a negative width. The
    // returned value moves x, so the badges follow the title.
    x += SidebarPainting::text(painter, QRectF(x, rect.top(), std::max<qreal>(0, menuLeft - x - 80), rect.height()),
                               section.title, titleFont, primary);

    const QFont countFont = DesignFonts::system(10.5, QFont::DemiBold);
    const QString count = QString::number(section.repos.size());
    const qreal countWidth = SidebarPainting::textWidth(count, countFont) + 12;
    SidebarPainting::capsuleBadge(painter, QRectF(x + 7, rect.top(), countWidth, rect.height()), count, countFont, secondary,
                                  KelvoTheme::withOpacity(primary, 0.07), palette);
    x += 7 + countWidth;
    // A repository counts as dirty once it lists at least one working copy file. The count is
    // taken anew at each painting.
    const auto dirty = std::count_if(section.repos.cbegin(), section.repos.cend(),
                                     [](const RepositoryItem& repository) { return !repository.workingCopyFiles.isEmpty(); });
    if (dirty > 0) {
        const QFont dirtyFont = DesignFonts::system(10, QFont::DemiBold);
        const QString label = QString::number(dirty) + QStringLiteral(" dirty");
        const qreal width = SidebarPainting::textWidth(label, dirtyFont) + 12;
        // x is not moved past this badge, since the menu symbol after it is placed from the right
        // edge.
        SidebarPainting::capsuleBadge(painter, QRectF(x + 7, rect.top(), width, rect.height()), label, dirtyFont, orange,
                                      KelvoTheme::withOpacity(orange, 0.13), palette);
    }
    // The same condition as in the list view's hit test, so the button is drawn exactly where a
    // section offers a menu.
    if (section.folder) {
        SidebarPainting::symbol(painter, QStringLiteral("ellipsis.circle"), LibraryContentGeometry::sectionMenuRect(rect), 12.5,
                                secondary);
    }
    painter.restore();
}
