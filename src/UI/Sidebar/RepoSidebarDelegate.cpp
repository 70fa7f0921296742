/*
 * Paints the sidebar's rows, gives them their heights and answers tooltip requests, all from the
 * row records and content held by the sidebar model. paint first settles highlight and colours,
 * then narrows one rectangle step by step: icons take space from its left, counts and badges from
 * its right, and the name is drawn in what remains. Header buttons are not widgets; headerButtons
 * computes their frames for both painting and tooltips, so the two agree. Selection comes from the
 * store, expansion and drag hover from the view state, and row indexes must match the content they
 * were built from.
 */
#include "UI/Sidebar/RepoSidebarDelegate.h"

#include "Core/Models/ChangedFileCount.h"
#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/AheadBehindBadge.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/RowPainting.h"
#include "UI/DesignSystem/TextContrast.h"
#include "UI/Sidebar/CIRunStyle.h"
#include "UI/Sidebar/RepoSidebarModel.h"
#include "UI/Sidebar/SidebarPainting.h"
#include "UI/Support/ShortcutText.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace {

using Kind = SidebarRow::Kind;
using Section = SidebarRow::Section;
using WorkspaceRow = SidebarRow::WorkspaceRow;

constexpr qreal rowMargin = 6;  // between the list's edge and a row's highlight
constexpr qreal padding = 8;    // inside the highlight

// The CI section takes its title from the content, as it varies; without CI content the title is
// empty.
QString sectionTitle(const SidebarContent& content, Section section) {
    switch (section) {
    case Section::workspace: return QStringLiteral("Workspace");
    case Section::ci: return content.ci ? content.ci->title : QString();
    case Section::branches: return QStringLiteral("Branches");
    case Section::remotes: return QStringLiteral("Remotes");
    case Section::tags: return QStringLiteral("Tags");
    case Section::submodules: return QStringLiteral("Submodules");
    }
    return {};
}

struct WorkspaceLook {
    QString label;
    QString symbol;
};

// A row's item number is cast to WorkspaceRow before it gets here, so the final return gives an
// empty look for a number that matches no enumerator.
WorkspaceLook workspaceLook(WorkspaceRow row) {
    switch (row) {
    case WorkspaceRow::workingCopy: return {QStringLiteral("Working Copy"), QStringLiteral("doc.badge.gearshape")};
    case WorkspaceRow::history:
        return {QStringLiteral("History"), QStringLiteral("clock.arrow.trianglehead.counterclockwise.rotate.90")};
    case WorkspaceRow::stashes: return {QStringLiteral("Stashes"), QStringLiteral("archivebox")};
    case WorkspaceRow::pullRequests: return {QStringLiteral("Pull Requests"), QStringLiteral("arrow.triangle.pull")};
    }
    return {};
}

// A tiny still ring in place of a spinning indicator: lists repaint on change only.
void progressRing(QPainter& painter, const QRectF& frame, qreal diameter, const QColor& color) {
    // The pen and the antialiasing hint are restored afterwards, so they don't carry over into
    // what the row draws next.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 1.5, Qt::SolidLine, Qt::RoundCap));
    // A square centred in the frame, so the ring stays round when the frame is taller than it is
    // wide.
    const QRectF ring(frame.center().x() - diameter / 2, frame.center().y() - diameter / 2, diameter, diameter);
    // Qt counts arcs in sixteenths of a degree, with positive angles anticlockwise. The arc starts
    // at twelve o'clock and runs three quarters of the way clockwise, leaving the upper left
    // quarter open.
    painter.drawArc(ring, 90 * 16, -270 * 16);
    painter.restore();
}

}  // namespace

RepoSidebarDelegate::RepoSidebarDelegate(WorkspaceStore& store, const SidebarViewState& state, QObject* parent)
    : QStyledItemDelegate(parent), m_store(store), m_state(state) {}

int RepoSidebarDelegate::rowHeight(const SidebarRow& row) {
    switch (row.kind) {
    // The title is 18 high and ends 4 above the row's bottom, so a height of 30 leaves 8 above it
    // to separate it from the previous section, and 24 leaves 2 for the workspace header.
    case Kind::sectionHeader: return row.item == int(Section::workspace) ? 24 : 30;
    case Kind::workspace: return 29;
    case Kind::ciHint: return 40;
    case Kind::ciLoading:
    case Kind::ciEmpty: return 28;
    // The first run has two lines, a 17-point name above the middle and a 14-point detail line
    // below it; later runs show only the name.
    case Kind::ciRun: return row.item == 0 ? 44 : 25;
    case Kind::remoteEmpty: return 22;
    default: return 26;
    }
}

QSize RepoSidebarDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The cast is unchecked: the view must use RepoSidebarModel directly, since an index from a
    // proxy model would be read as the wrong type.
    const auto* model = static_cast<const RepoSidebarModel*>(index.model());
    return {option.rect.width(), rowHeight(model->row(index.row()))};
}

// Returns the buttons in drawing order from left to right, with frames in the same coordinates as
// `rowRect`. Sections without actions give an empty list, which callers must allow for.
QList<RepoSidebarDelegate::HeaderButton> RepoSidebarDelegate::headerButtons(const SidebarContent& content,
                                                                            Section section, const QRect& rowRect) {
    QList<HeaderButton> buttons;
    switch (section) {
    case Section::ci:
        buttons = {{HeaderAction::refreshCI, QStringLiteral("arrow.clockwise"), QStringLiteral("Refresh CI/CD Build Status"), {}},
                   {HeaderAction::openCIInspector, QStringLiteral("doc.text.magnifyingglass"),
                    QStringLiteral("Open Full CI Pipelines & Live Logs\u2026"), {}}};
        break;
    case Section::branches:
        buttons = {{HeaderAction::stackedBranches, QStringLiteral("square.stack.3d.up"),
                    QStringLiteral("Stacked Branches & Restack\u2026"), {}},
                   {HeaderAction::newBranch, QStringLiteral("plus"), ShortcutText::withShortcut(QStringLiteral("New Branch"), ShortcutText::fromGlyphs(u"\u2318B")), {}}};
        break;
    case Section::remotes:
        buttons = {{HeaderAction::addRemote, QStringLiteral("plus"), QStringLiteral("Add / Edit Remotes\u2026"), {}},
                   {HeaderAction::manageRemotes, QStringLiteral("slider.horizontal.3"),
                    QStringLiteral("Manage Remotes\u2026"), {}}};
        break;
    case Section::submodules:
        buttons = {{HeaderAction::manageSubmodules, QStringLiteral("slider.horizontal.3"),
                    QStringLiteral("Manage Submodules\u2026"), {}}};
        break;
    case Section::workspace:
    case Section::tags:
        break;
    }
    Q_UNUSED(content)
    constexpr qreal side = 18, spacing = 4, trailing = padding + rowMargin;
    // QRect::right() is the last pixel inside the row, hence the 1. In a row from 0 with a width
    // of 300 the edge is 300 - 14 = 286, so the last button spans 268 to 286 and the one before it
    // 246 to 264.
    qreal right = rowRect.right() + 1 - trailing;
    const qreal top = rowRect.bottom() + 1 - 4 - side;
    // Placed from the last button backwards, so the group ends at the trailing edge however many
    // buttons there are.
    for (qsizetype i = buttons.size() - 1; i >= 0; --i) {
        buttons[i].rect = QRectF(right - side, top, side, side);
        right -= side + spacing;
    }
    return buttons;
}

void RepoSidebarDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = static_cast<const RepoSidebarModel*>(index.model());
    const SidebarContent& content = model->content();
    const SidebarRow& row = model->row(index.row());
    const QColor accent = StandardColors::accent(option.palette);
    // A row without a destination, such as a header or a hint, is never marked as selected or as a
    // drop target and gets no highlight below.
    const auto destination = RepoSidebarRows::destination(content, row);
    const bool selected = destination && m_store.sidebarSelection() == *destination;
    // Only a branch can show the drop tint, and the kind is tested before model->branch is asked
    // for the row's branch.
    const bool dropTarget = destination && row.kind == Kind::branch && m_state.hoveredDropBranchID &&
                            *m_state.hoveredDropBranchID == model->branch(row).id;
    // A highlighted row's texts, counts and symbols are chosen against its tint.
    const QPalette palette = RowPainting::paletteOnGround(
        option.palette, TextContrast::laidOver(SidebarPainting::rowHighlightFill(selected, dropTarget, accent),
                                               RowPainting::rowGround(option, false)));
    const QColor primary = ForegroundStyle::primary(palette);
    const QColor secondary = ForegroundStyle::secondary(palette);
    const QColor tertiary = ForegroundStyle::tertiary(palette);
    const QColor orange = StandardColors::color(StandardColors::Name::orange, palette);

    // Matched by the restore after the switch, so each case has to leave with break; a return
    // would leave the painter's state saved and changed for the next row.
    painter->save();
    const QRectF rowRect = QRectF(option.rect).adjusted(rowMargin, 1, -rowMargin, -1);
    if (destination) SidebarPainting::rowHighlight(*painter, rowRect, selected, dropTarget, accent);
    // Contents start 14 points from the list's edge, the margin of 6 plus the padding of 8, which
    // is also where section titles begin.
    QRectF inner = rowRect.adjusted(padding, 0, -padding, 0);
    // A branch has a group of 0 or more when it sits in a folder and a negative one at the top
    // level, so only the former is indented.
    const bool isChild = (row.kind == Kind::branch && row.group >= 0) || row.kind == Kind::remoteBranch ||
                         row.kind == Kind::remoteEmpty;
    if (isChild) inner.setLeft(inner.left() + childIndent);

    // Draws an icon in a frame of `width` at the left of `inner` and moves past it and the spacing.
    const auto leadingIcon = [&](const QString& symbol, qreal points, const QColor& color, qreal width, qreal spacing) {
        SidebarPainting::symbol(*painter, symbol, QRectF(inner.left(), inner.top(), width, inner.height()), points, color);
        inner.setLeft(inner.left() + width + spacing);
    };
    const QFont rowFont = DesignFonts::system(12.5, selected ? QFont::DemiBold : QFont::Normal);

    switch (row.kind) {
    case Kind::sectionHeader: {
        const auto section = Section(row.item);
        // Anchored to the bottom of the row with the same 4 and 18 as the header buttons, so title
        // and symbols share a line whatever the row's height. Its width is replaced once the right
        // limit is known.
        const QRectF titleRect(option.rect.left() + rowMargin + padding, option.rect.bottom() + 1 - 4 - 18,
                               option.rect.width(), 18);
        const QList<HeaderButton> buttons = headerButtons(content, section, option.rect);
        // The first button is the leftmost, so the title ends 4 points before it.
        qreal titleRight = buttons.isEmpty() ? rowRect.right() : buttons.first().rect.left() - 4;
        // The loading ring stands between title and buttons; its 14 points and a gap of 4 make up
        // the 18 taken from the title.
        if (section == Section::ci && content.ci && content.ci->isLoading) {
            progressRing(*painter, QRectF(titleRight - 14, titleRect.top(), 14, titleRect.height()), 9, secondary);
            titleRight -= 18;
        }
        SidebarPainting::text(*painter, QRectF(titleRect.left(), titleRect.top(), titleRight - titleRect.left(), 18),
                              sectionTitle(content, section), DesignFonts::system(11, QFont::DemiBold), secondary);
        for (const HeaderButton& button : buttons) {
            SidebarPainting::symbol(*painter, button.symbol, button.rect,
                                    section == Section::ci ? 10.5 : 11, secondary);
        }
        break;
    }
    case Kind::workspace: {
        const auto which = WorkspaceRow(row.item);
        const WorkspaceLook look = workspaceLook(which);
        const QColor iconColor = which == WorkspaceRow::stashes        ? orange
                                 : which == WorkspaceRow::pullRequests ? KelvoTheme::aquamarine()
                                                                       : accent;
        leadingIcon(look.symbol, 12.5, iconColor, 18, 8);
        const RepositoryItem& repository = content.repository;
        QRectF countRect = inner;
        const QFont countFont = DesignFonts::system(11, QFont::DemiBold);
        // Stays 0 when no count is drawn, and the label then gives up only the 6-point gap.
        qreal countWidth = 0;
        switch (which) {
        case WorkspaceRow::workingCopy:
            // A working copy without changed files shows no badge at all. One conflict is enough
            // to turn the whole badge to the signal colour, though the number still counts changed
            // files.
            if (const int count = changedFileCount(repository.workingCopyFiles); count > 0) {
                const bool conflicted = repository.conflictCount() > 0;
                const QColor signal = KelvoTheme::coralSignal();
                countWidth = SidebarPainting::capsuleBadge(*painter, countRect, QString::number(count), countFont,
                                                           conflicted ? signal : secondary,
                                                           KelvoTheme::withOpacity(conflicted ? signal : primary, 0.1), palette)
                                 .width();
            }
            break;
        case WorkspaceRow::history: {
            // No count before git has said how many commits there are.
            if (content.isAwaitingRepository && repository.commits.isEmpty()) {
                countWidth = 14;
                progressRing(*painter, QRectF(inner.right() - countWidth, inner.top(), countWidth, inner.height()), 9,
                             secondary);
                // Leaves the inner switch only, so the label is still drawn beside the ring.
                break;
            }
            const QString count = QString::number(repository.commits.size());
            const QFont font = DesignFonts::system(11);
            countWidth = SidebarPainting::textWidth(count, font);
            // One point more than was measured, so rounding can't make the number too wide for its
            // frame.
            SidebarPainting::text(*painter, QRectF(inner.right() - countWidth, inner.top(), countWidth + 1, inner.height()),
                                  count, font, secondary);
            break;
        }
        case WorkspaceRow::stashes:
            // An empty stash list shows nothing rather than a 0, unlike the commit count above.
            if (const int count = int(repository.stashes.size()); count > 0) {
                countWidth = SidebarPainting::capsuleBadge(*painter, countRect, QString::number(count),
                                                           DesignFonts::system(11, QFont::Medium), secondary,
                                                           KelvoTheme::withOpacity(primary, 0.08), palette)
                                 .width();
            }
            break;
        case WorkspaceRow::pullRequests:
            if (content.pullRequestCount > 0) {
                countWidth = SidebarPainting::capsuleBadge(*painter, countRect, QString::number(content.pullRequestCount),
                                                           countFont, accent, KelvoTheme::withOpacity(accent, 0.12), palette)
                                 .width();
            }
            break;
        }
        // Done after the counts because their width varies: a 20-point badge takes 26 points off
        // the label's room.
        inner.setRight(inner.right() - countWidth - 6);
        SidebarPainting::text(*painter, inner, look.label, DesignFonts::system(13, selected ? QFont::DemiBold : QFont::Medium),
                              primary);
        break;
    }
    case Kind::ciHint:
        leadingIcon(QStringLiteral("gearshape.2"), 11, tertiary, 14, 7);
        // Drawn with the painter directly for its word wrap, as the sentence can need two lines in
        // a narrow sidebar. GitHub is named unless the content says GitLab.
        painter->setFont(DesignFonts::system(11));
        painter->setPen(secondary);
        painter->drawText(inner, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                          QStringLiteral("Sign in to ") + (content.ci && content.ci->isGitLab ? QStringLiteral("GitLab")
                                                                                           : QStringLiteral("GitHub")) +
                              QStringLiteral(" to see live builds"));
        break;
    case Kind::ciLoading:
        progressRing(*painter, QRectF(inner.left(), inner.top(), 14, inner.height()), 9, secondary);
        // The ring's 14 points and a gap of 7, the same step the other CI rows take for their
        // icons, so the texts line up.
        inner.setLeft(inner.left() + 21);
        SidebarPainting::text(*painter, inner,
                              QStringLiteral("Checking builds on ") + content.repository.currentBranch + QStringLiteral("\u2026"),
                              DesignFonts::system(11), secondary);
        break;
    case Kind::ciEmpty:
        leadingIcon(QStringLiteral("checkmark.circle.badge.questionmark"), 11.5, tertiary, 14, 7);
        SidebarPainting::text(*painter, inner, QStringLiteral("No recent workflow runs"), DesignFonts::system(11.5), secondary);
        break;
    case Kind::ciRun: {
        // Relies on the rows being in step with the content: a run row may exist only while there
        // is CI content with a run at that position.
        const CIPipelineRunInfo& run = content.ci->runs[row.item];
        const CIRunStyle style = ciRunStyle(run, palette);
        const bool first = row.item == 0;
        leadingIcon(style.icon, first ? 12.5 : 11, style.color, 16, 7);
        if (!first) {
            SidebarPainting::text(*painter, inner, run.name, DesignFonts::system(11.5), primary);
            // Later runs end here; everything below belongs to the two-line first run.
            break;
        }
        const QFont badgeFont = DesignFonts::system(9.5, QFont::DemiBold);
        // Drawn before the texts because its width depends on its word, and both lines must stop 4
        // points short of its left edge.
        const QRectF badge = SidebarPainting::capsuleBadge(*painter, inner, style.shortBadge, badgeFont, style.color,
                                                           KelvoTheme::withOpacity(style.color, 0.14), palette);
        inner.setRight(badge.left() - 4);
        const qreal middle = inner.center().y();
        SidebarPainting::text(*painter, QRectF(inner.left(), middle - 17, inner.width(), 17), run.name,
                              DesignFonts::system(12, QFont::DemiBold), primary);
        const QFont detailFont = DesignFonts::monospaced(10, QFont::DemiBold);
        const QRectF detail(inner.left(), middle + 1, inner.width(), 14);
        // The width actually drawn is kept so that the commit follows the status: after a label 40
        // points wide it starts 45 points in.
        const qreal drawn =
            SidebarPainting::text(*painter, detail, style.label, detailFont, ForegroundStyle::signal(style.color, palette));
        // Without a commit the separating dot is left out too. Otherwise the first seven
        // characters are shown.
        if (!run.headSHA.isEmpty()) {
            SidebarPainting::text(*painter, detail.adjusted(drawn + 5, 0, 0, 0),
                                  QStringLiteral("\u00b7 ") + run.headSHA.left(7), DesignFonts::monospaced(10), tertiary);
        }
        break;
    }
    case Kind::branch: {
        const Branch& branch = model->branch(row);
        // The folder row above already shows the prefix, so a grouped branch gets its text from
        // displayName with that prefix, while a top-level branch shows its full name.
        const QString shown = row.group < 0
                                  ? branch.name
                                  : SidebarBranchTree::displayName(branch, content.branchFolders[row.group].prefix);
        leadingIcon(branch.isCurrent ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("arrow.triangle.branch"),
                    11, branch.isCurrent ? accent : secondary, 13, 6);
        // An empty size means there is nothing to show, and the name then keeps the full width.
        const QSizeF badge = AheadBehindBadge::badgeSize(branch.ahead, branch.behind);
        if (!badge.isEmpty()) {
            AheadBehindBadge::paint(*painter, QRectF(inner.right() - badge.width(), inner.top(), badge.width(), inner.height()),
                                    branch.ahead, branch.behind, palette);
            inner.setRight(inner.right() - badge.width() - 4);
        }
        // Shortened in the middle, so both the start and the end of a long branch name stay
        // readable. The current branch is semibold even when another row is selected, which is why
        // rowFont isn't used here.
        SidebarPainting::text(*painter, inner, shown,
                              DesignFonts::system(12.5, branch.isCurrent || selected ? QFont::DemiBold : QFont::Normal),
                              primary, Qt::ElideMiddle);
        break;
    }
    case Kind::branchFolder:
    case Kind::remoteGroup: {
        const bool isFolder = row.kind == Kind::branchFolder;
        // The group number indexes a different list for each kind, so the kind must be checked
        // before the lookup.
        const QString name =
            isFolder ? content.branchFolders[row.group].prefix : content.remoteGroups[row.group].remoteName;
        // Expansion is remembered by name in two separate sets, so a folder and a remote with the
        // same name open independently.
        const bool expanded = isFolder ? m_state.expandedBranchFolders.contains(name) : m_state.expandedRemotes.contains(name);
        leadingIcon(expanded ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right"), 10,
                    ForegroundStyle::control(tertiary, palette), 10, 4);
        // The second icon starts where the chevron's 10 points and gap of 4 end, so it keeps its
        // place when the chevron turns.
        leadingIcon(isFolder ? QStringLiteral("folder") : QStringLiteral("cloud"), 11.5, isFolder ? secondary : accent, 14, 6);
        SidebarPainting::text(*painter, inner, name, DesignFonts::system(12, QFont::Medium), isFolder ? secondary : primary);
        break;
    }
    case Kind::remoteBranch:
        leadingIcon(QStringLiteral("arrow.triangle.branch"), 11, secondary, 13, 6);
        SidebarPainting::text(*painter, inner, model->branch(row).name, rowFont, primary, Qt::ElideMiddle);
        break;
    case Kind::remoteEmpty:
        SidebarPainting::text(*painter, inner, QStringLiteral("No fetched branches yet"), DesignFonts::system(11), tertiary);
        break;
    case Kind::addRemote:
        leadingIcon(QStringLiteral("plus.circle"), 11.5, accent, 14, 7);
        SidebarPainting::text(*painter, inner, QStringLiteral("Add Remote\u2026"), DesignFonts::system(12.5, QFont::Medium),
                              secondary);
        break;
    case Kind::tag: {
        const TagItem& tag = content.repository.tags[row.item];
        leadingIcon(QStringLiteral("tag"), 11.5, orange, 14, 7);
        const QFont shaFont = DesignFonts::monospaced(10);
        const QString sha = tag.commitSHA.left(7);
        // Measured first, so the commit can sit flush right and the name can stop 6 points before
        // it; a long tag name is shortened instead of running under the commit.
        const qreal shaWidth = SidebarPainting::textWidth(sha, shaFont);
        SidebarPainting::text(*painter, QRectF(inner.right() - shaWidth, inner.top(), shaWidth + 1, inner.height()), sha,
                              shaFont, tertiary);
        SidebarPainting::text(*painter, inner.adjusted(0, 0, -shaWidth - 6, 0), tag.name, rowFont, primary);
        break;
    }
    case Kind::submodule: {
        const SubmoduleItem& submodule = content.repository.submodules[row.item];
        leadingIcon(QStringLiteral("shippingbox"), 11.5, secondary, 14, 7);
        // Any state other than clean gets the orange dot, and helpEvent words it the same way as
        // "Modified".
        const QColor dot = submodule.state == SubmoduleItem::SyncState::clean
                               ? StandardColors::color(StandardColors::Name::green, palette)
                               : orange;
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(dot);
        // A 6-point dot flush with the right edge and centred on the row. The name below gives up
        // 12 points, which leaves a gap of 6.
        painter->drawEllipse(QRectF(inner.right() - 6, inner.center().y() - 3, 6, 6));
        SidebarPainting::text(*painter, inner.adjusted(0, 0, -12, 0), submodule.name, rowFont, primary);
        break;
    }
    }
    painter->restore();
}

// Gives tooltips only for header buttons and for a submodule's dot, by repeating the geometry used
// in painting. A change to either layout in paint has to be made here as well.
bool RepoSidebarDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) {
    if (!index.isValid()) return false;
    const auto* model = static_cast<const RepoSidebarModel*>(index.model());
    const SidebarRow& row = model->row(index.row());
    QString tip;
    if (row.kind == Kind::sectionHeader) {
        // Built from the same rectangle as in paint, so the pointer is tested against the frames
        // where the symbols were drawn.
        for (const HeaderButton& button : headerButtons(model->content(), Section(row.item), option.rect)) {
            if (button.rect.contains(event->pos())) tip = button.tooltip;
        }
    } else if (row.kind == Kind::submodule) {
        // Somewhat larger than the dot so it is easy to hit: in a row from 0 with a width of 300
        // the dot spans 280 to 286 and this area 275 to 289, over the row's full height.
        const QRectF dot(option.rect.right() - rowMargin - padding - 10, option.rect.top(), 14, option.rect.height());
        if (dot.contains(event->pos())) {
            tip = model->content().repository.submodules[row.item].state == SubmoduleItem::SyncState::clean
                      ? QStringLiteral("Clean")
                      : QStringLiteral("Modified");
        }
    }
    // Moving from a button to a plain part of the row must remove the earlier tip. Returning true
    // marks the request as handled even though nothing is shown.
    if (tip.isEmpty()) {
        QToolTip::hideText();
        return true;
    }
    QToolTip::showText(event->globalPos(), tip, view);
    return true;
}
