/*
 * Measures and paints the rows of the repository switcher. Both methods fetch the row from the
 * model by index, then branch on whether it is a header or a repository. The paint code places its
 * content by fixed offsets that rely on the heights sizeHint returns, so the two must change
 * together. Which repository is active and whether its folder is missing are asked of the store at
 * paint time, while the rest comes from the row.
 */
#include "UI/Sidebar/RepoSwitcherDelegate.h"

#include "Core/Models/ChangedFileCount.h"
#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/RowPainting.h"
#include "UI/DesignSystem/ShapePainting.h"
#include "UI/DesignSystem/TextContrast.h"
#include "UI/Repositories/RepositoryChangeText.h"
#include "UI/Sidebar/LogicalFoldersRepoPopover.h"
#include "UI/Sidebar/SidebarPainting.h"

#include <QPainter>

RepoSwitcherDelegate::RepoSwitcherDelegate(WorkspaceStore& store, QObject* parent)
    : QStyledItemDelegate(parent), m_store(store) {}

// The cast is unchecked: the view's model must be the RepoSwitcherModel itself, not a proxy
// wrapped around it.
QSize RepoSwitcherDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto& row = static_cast<const RepoSwitcherModel*>(index.model())->row(index.row());
    // 12 between sections, 4 between a header and its rows and between rows.
    if (row.isHeader) return {option.rect.width(), row.isFirstHeader ? 18 : 30};
    // paint leaves 2 px free above and below, so a 40 px row shows a 36 px frame and neighbouring
    // frames stand 4 px apart.
    return {option.rect.width(), 40};
}

void RepoSwitcherDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto& row = static_cast<const RepoSwitcherModel*>(index.model())->row(index.row());
    const QColor accent = StandardColors::accent(option.palette);
    const RepositoryItem& repository = row.repository;
    // A header row never counts as active, whatever its repository field holds.
    const bool active = !row.isHeader && m_store.activeRepositoryID() == repository.id;
    // The active row stands on the accent's tint: its texts and its count are chosen against that.
    const QColor rowFill = active ? KelvoTheme::withOpacity(accent, 0.11) : QColor(Qt::transparent);
    // The tint is translucent, so it is first laid over the row's ground; the palette is then
    // chosen for the colour the eye really sees.
    const QPalette palette =
        RowPainting::paletteOnGround(option.palette, TextContrast::laidOver(rowFill, RowPainting::rowGround(option, false)));
    const QColor secondary = ForegroundStyle::secondary(palette);
    // Ungrouped repositories take the supporting colour of the appearance the row is painted in.
    const QColor tint = row.tint.isValid() ? row.tint : secondary;
    painter->save();
    if (row.isHeader) {
        // The line is anchored to the bottom, so a later header's extra 12 px fall above it.
        // QRect::bottom() is one less than the true edge, hence the + 1. With the row's top at 0,
        // an 18 px header has its line at 2 to 16 and a 30 px one at 14 to 28.
        const QRectF line(option.rect.left() + 6, option.rect.bottom() + 1 - 16, option.rect.width() - 12, 14);
        SidebarPainting::symbol(*painter, row.symbol, QRectF(line.left(), line.top(), 12, line.height()), 10.5, tint);
        QFont font = DesignFonts::system(10, QFont::DemiBold);
        font.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
        SidebarPainting::text(*painter, line.adjusted(17, 0, 0, 0), row.title.toUpper(), font, secondary);
        // This early return needs its own restore to match the save above.
        painter->restore();
        return;
    }
    const bool missing = m_store.isRepositoryMissing(repository.id);
    const QRectF frame = QRectF(option.rect).adjusted(0, 2, 0, -2);
    if (active) ShapePainting::fillAndStrokeInside(*painter, frame, 6, rowFill, Qt::transparent, 0);
    QRectF inner = frame.adjusted(8, 5, -8, -5);
    SidebarPainting::symbol(*painter, active ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("folder.fill"),
                            QRectF(inner.left(), inner.top(), 14, inner.height()), 12,
                            active ? accent : KelvoTheme::withOpacity(tint, 0.8));
    // 14 px of symbol and an 8 px gap.
    inner.setLeft(inner.left() + 22);
    // The badge is left out for a count of zero and for a missing folder; conflicts turn its
    // number coral.
    if (const int dirty = changedFileCount(repository.workingCopyFiles); dirty > 0 && !missing) {
        const QColor textColor = repository.conflictCount() > 0 ? KelvoTheme::coralSignal() : secondary;
        const QRectF badge = SidebarPainting::capsuleBadge(*painter, inner, QString::number(dirty),
                                                           DesignFonts::system(10.5, QFont::DemiBold), textColor,
                                                           KelvoTheme::withOpacity(ForegroundStyle::primary(palette), 0.07),
                                                           palette, 5, 1);
        // Both text lines end 8 px before the badge; without a badge they run the full inner
        // width.
        inner.setRight(badge.left() - 8);
    }
    const qreal middle = inner.center().y();
    SidebarPainting::text(*painter, QRectF(inner.left(), middle - 16, inner.width(), 16), repository.name,
                          DesignFonts::system(12.5, active ? QFont::DemiBold : QFont::Medium),
                          ForegroundStyle::primary(palette));
    // A missing folder has no branch to show: the warning takes its line.
    if (missing) {
        // The coral is adapted to the palette computed above, so it suits the active row's tint as
        // well as the plain ground.
        const QColor coral = ForegroundStyle::signal(KelvoTheme::coralSignal(), palette);
        SidebarPainting::symbol(*painter, QStringLiteral("exclamationmark.triangle.fill"),
                                QRectF(inner.left(), middle + 1, 11, 14), 9.5, coral);
        SidebarPainting::text(*painter, QRectF(inner.left() + 15, middle + 1, inner.width() - 15, 14), missingFolderText(),
                              DesignFonts::system(10.5, QFont::DemiBold), coral);
    } else {
        SidebarPainting::text(*painter, QRectF(inner.left(), middle + 1, inner.width(), 14), repository.currentBranch,
                              DesignFonts::monospaced(10.5), secondary);
    }
    painter->restore();
}
