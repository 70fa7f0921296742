/*
 * Draws the sidebar's top block as one custom-painted button. The constructor connects three store
 * signals to a repaint, and paintEvent() reads the active folder and repository from the store
 * each time, so no copy of either is kept that could go stale. Layout runs inwards from both ends:
 * the badge is fixed to the left edge, the chevron to the right, and the two text lines share the
 * width left between them.
 */
#include "UI/Sidebar/RepoSidebarHeaderView.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/BrandMark.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/ShapePainting.h"
#include "UI/Sidebar/SidebarPainting.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr qreal badgeSide = 30;

}  // namespace

RepoSidebarHeaderView::RepoSidebarHeaderView(WorkspaceStore& store, QWidget* parent)
    : QAbstractButton(parent), m_store(store) {
    setObjectName(QStringLiteral("repoHeaderBlock"));
    setToolTip(QStringLiteral("Switch repository or browse folders"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The brace list compiles only while the three signals share one member-pointer type, so a
    // signal with arguments needs its own connect().
    for (const auto signal : {&WorkspaceStore::activeRepositoryIDChanged, &WorkspaceStore::repositoriesChanged,
                              &WorkspaceStore::logicalFoldersChanged}) {
        connect(&m_store, signal, this, qOverload<>(&QWidget::update));
    }
}

// The height comes to 30 + 12 = 42, which leaves 6 pixels above and below the centred badge; the
// fixed vertical policy holds the block to it.
QSize RepoSidebarHeaderView::sizeHint() const { return {236, int(badgeSide + 12)}; }

// paintEvent() reads the folder itself for its tint and repeats the "Ungrouped" fallback, so a
// change to the wording has to be made in both places.
QString RepoSidebarHeaderView::folderLine() const {
    const auto folder = m_store.activeFolder();
    return folder ? folder->name : QStringLiteral("Ungrouped");
}

QString RepoSidebarHeaderView::repositoryName() const {
    const auto repository = m_store.activeRepository();
    return repository ? repository->name : QString();
}

void RepoSidebarHeaderView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& palette = this->palette();
    const QColor primary = ForegroundStyle::primary(palette);
    const QRectF frame = QRectF(rect());
    const QColor fill = KelvoTheme::withOpacity(primary, isDown() ? 0.09 : 0.05);
    ShapePainting::fillAndStrokeInside(painter, frame, 9, fill, KelvoTheme::withOpacity(primary, 0.08), 0.75);

    const QRectF badge(frame.left() + 8, frame.center().y() - badgeSide / 2, badgeSide, badgeSide);
    QLinearGradient gradient(badge.topLeft(), badge.bottomRight());
    gradient.setColorAt(0, KelvoTheme::abyss());
    gradient.setColorAt(1, QColor::fromRgbF(0.06f, 0.16f, 0.30f));
    QPainterPath tile;
    tile.addRoundedRect(badge, 8, 8);
    painter.fillPath(tile, gradient);
    QRectF mark(0, 0, 18, 18);
    mark.moveCenter(badge.center());
    BrandMark::paint(painter, mark, /*monochrome*/ false);

    const QRectF chevron(frame.right() - 8 - 12, frame.top(), 12, frame.height());
    SidebarPainting::symbol(painter, QStringLiteral("chevron.up.chevron.down"), chevron, 12,
                            ForegroundStyle::control(ForegroundStyle::secondary(palette), palette, fill));

    const qreal textLeft = badge.right() + 9;
    // At the hinted width of 236 the badge ends at 38, so text starts at 47; the chevron starts at
    // 216, which leaves 216 - 4 - 47 = 165 for both lines.
    const qreal textWidth = chevron.left() - 4 - textLeft;
    const QRectF folderRect(textLeft, badge.top() + 1, textWidth, 13);
    const QRectF nameRect(textLeft, folderRect.bottom() + 1.5, textWidth, 16);
    const QFont folderFont = DesignFonts::system(10.5, QFont::Medium);
    if (const auto folder = m_store.activeFolder()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(::color(folder->tint));
        // The dot is 6 wide and the name is shifted by 10, leaving a gap of 4 between them.
        painter.drawEllipse(QRectF(textLeft, folderRect.center().y() - 3, 6, 6));
        SidebarPainting::text(painter, folderRect.adjusted(10, 0, 0, 0), folder->name, folderFont,
                              ForegroundStyle::signal(ForegroundStyle::secondary(palette), palette, fill));
    } else {
        SidebarPainting::text(painter, folderRect, QStringLiteral("Ungrouped"), folderFont,
                              ForegroundStyle::signal(ForegroundStyle::tertiary(palette), palette, fill));
    }
    SidebarPainting::text(painter, nameRect, repositoryName(), DesignFonts::system(13, QFont::DemiBold), primary);
}
