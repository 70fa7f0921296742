/*
 * Paints one repository as a wide row or as a card, working straight from the rectangle it is
 * given and keeping no state between calls. The row is laid out from both ends: the state, counts
 * and branch claim space from the trailing edge, and the name, path and subject share what is
 * left. The card places its header and subject from the top and its divider and footer from the
 * bottom. Both take their change text from the indicator functions and share the helpers for the
 * tile, star, branch and missing-folder warning.
 */
#include "UI/Repositories/RepositoryItemPainter.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "UI/DesignSystem/AheadBehindBadge.h"
#include "UI/DesignSystem/CachedShapes.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/RowText.h"
#include "UI/Repositories/LibraryContentGeometry.h"
#include "UI/Repositories/RepositoryChangeText.h"
#include "UI/Sidebar/SidebarPainting.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

namespace RepositoryItemPainter {

namespace {

// A repository without a folder gets the cobalt tint, and the matching fallback symbol comes from
// tileSymbol. The row's folder badge reuses this colour, so tile and badge agree.
QColor tileColor(const Look& look) { return look.folder ? color(look.folder->tint) : KelvoTheme::cobalt(); }

QString tileSymbol(const Look& look) {
    return look.folder ? look.folder->symbolName : QStringLiteral("chevron.left.forwardslash.chevron.right");
}

QColor separatorColor(const QPalette& palette) { return KelvoTheme::withOpacity(ForegroundStyle::primary(palette), 0.15); }

// Both callers take the frame from LibraryContentGeometry instead of working it out here, so a
// change to the star's place belongs there.
void paintStar(QPainter& painter, const QRectF& frame, bool isFavorite, const QPalette& palette) {
    const QColor tint = isFavorite ? StandardColors::color(StandardColors::Name::orange, palette)
                                   : KelvoTheme::withOpacity(ForegroundStyle::secondary(palette), 0.45);
    SidebarPainting::symbol(painter, isFavorite ? QStringLiteral("star.fill") : QStringLiteral("star"), frame, 12, tint);
}

// One tint serves both the faint background and the symbol, so a folder's colour shows in both.
void paintTile(QPainter& painter, const QRectF& tile, const Look& look, qreal symbolPoints) {
    const QColor tint = tileColor(look);
    CachedShapes::fillAndStrokeInside(painter, tile, 8, KelvoTheme::withOpacity(tint, 0.14), Qt::transparent, 0);
    SidebarPainting::symbol(painter, tileSymbol(look), tile, symbolPoints, tint);
}

// The branch symbol and name; returns the width drawn.
qreal paintBranch(QPainter& painter, const QRectF& rect, const QString& branch, qreal symbolPoints, qreal textPoints,
                  const QPalette& palette) {
    const QColor secondary = ForegroundStyle::secondary(palette);
    SidebarPainting::symbol(painter, QStringLiteral("arrow.triangle.branch"),
                            QRectF(rect.left(), rect.top(), symbolPoints + 2, rect.height()), symbolPoints, secondary);
    // The name starts after the symbol's box (its points plus 2) and a gap of 4: at 10.5 points
    // that is 16.5 from the left edge. The name gets the rest of the rectangle and loses its
    // middle when too long, which keeps the start and end of a branch name readable.
    const qreal textLeft = rect.left() + symbolPoints + 2 + 4;
    const qreal drawn = SidebarPainting::text(painter, QRectF(textLeft, rect.top(), rect.right() - textLeft, rect.height()),
                                              branch, DesignFonts::monospaced(textPoints, QFont::Medium), secondary,
                                              Qt::ElideMiddle);
    return textLeft - rect.left() + drawn;
}

// Measures what paintBranch would draw at full length. The 2, the 4 and the font must match that
// function, or the row's chip would be cut too short or left with spare room.
qreal branchWidth(const QString& branch, qreal symbolPoints, qreal textPoints) {
    return symbolPoints + 2 + 4 + SidebarPainting::textWidth(branch, DesignFonts::monospaced(textPoints, QFont::Medium));
}

// The colour of a change, read as text: the signal colours as dark or light as the window or a list takes.
QColor changeColor(RepositoryChangeIndicator::Tone tone, const QPalette& palette) {
    switch (tone) {
    case RepositoryChangeIndicator::Tone::conflicted:
    case RepositoryChangeIndicator::Tone::missing: return ForegroundStyle::signal(KelvoTheme::coralSignal(), palette);
    case RepositoryChangeIndicator::Tone::changed:
        return ForegroundStyle::signal(StandardColors::color(StandardColors::Name::orange, palette), palette);
    case RepositoryChangeIndicator::Tone::clean: return ForegroundStyle::tertiary(palette);
    }
    // Reached only by a value outside the four tones; the result is then an invalid colour.
    return {};
}

// A warning symbol and `text` in the warning colour, against the leading or the trailing edge of `rect`.
void paintMissing(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font, Qt::Edge edge,
                  const QPalette& palette) {
    constexpr qreal symbolWidth = 13, gap = 5;
    const QColor coral = changeColor(RepositoryChangeIndicator::Tone::missing, palette);
    const qreal width = SidebarPainting::textWidth(text, font);
    // At the leading edge the symbol comes first and the text starts 18 in. At the trailing edge
    // the text's end is fixed and the symbol is placed back from its start: with a right edge of
    // 100 and text 80 wide, the text starts at 20 and the symbol spans 2 to 15.
    const qreal textLeft = edge == Qt::LeftEdge ? rect.left() + symbolWidth + gap : rect.right() - width;
    // The rectangle is one unit wider than the measured text, which leaves some slack for
    // rounding.
    SidebarPainting::text(painter, QRectF(textLeft, rect.top(), width + 1, rect.height()), text, font, coral);
    SidebarPainting::symbol(painter, QStringLiteral("exclamationmark.triangle.fill"),
                            QRectF(textLeft - gap - symbolWidth, rect.top(), symbolWidth, rect.height()), 11, coral);
}

// "Clean", or a dot and "3 conflicts" / "5 changed", or the warning of a missing folder, right-aligned in `rect`.
void paintRowChange(QPainter& painter, const QRectF& rect, const RepositoryItem& repository, bool isMissing,
                    const QPalette& palette) {
    // The missing and clean tones return early, so the code after them, which draws the dot,
    // handles only changed and conflicted.
    const RepositoryChangeIndicator indicator = rowChangeIndicator(repository, isMissing);
    if (indicator.tone == RepositoryChangeIndicator::Tone::missing) {
        paintMissing(painter, rect, indicator.text, DesignFonts::system(11, QFont::DemiBold), Qt::RightEdge, palette);
        return;
    }
    if (indicator.tone == RepositoryChangeIndicator::Tone::clean) {
        const QFont font = DesignFonts::system(11);
        const qreal width = SidebarPainting::textWidth(indicator.text, font);
        SidebarPainting::text(painter, QRectF(rect.right() - width, rect.top(), width + 1, rect.height()), indicator.text,
                              font, ForegroundStyle::tertiary(palette));
        return;
    }
    const QColor dot = changeColor(indicator.tone, palette);
    // A conflict colours both dot and text; for plain changes only the dot has the signal colour
    // and the text stays secondary.
    const QColor textColor = indicator.tone == RepositoryChangeIndicator::Tone::conflicted ? dot : ForegroundStyle::secondary(palette);
    const QFont font = DesignFonts::system(11, QFont::Medium);
    const qreal width = SidebarPainting::textWidth(indicator.text, font);
    const qreal textLeft = rect.right() - width;
    SidebarPainting::text(painter, QRectF(textLeft, rect.top(), width + 1, rect.height()), indicator.text, font, textColor);
    // The pen and brush set for the dot are undone afterwards, so the rest of the row is painted
    // with the state it had before.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(dot);
    // The dot is 6 across and ends 4 before the text: for text starting at 50 it spans 40 to 46,
    // centred on the rectangle's height.
    painter.drawEllipse(QRectF(textLeft - 4 - 6, rect.center().y() - 3, 6, 6));
    painter.restore();
}

}  // namespace

// Needs a non-null look.repository, which is dereferenced at once. The order of the steps matters:
// each part of the trailing cluster moves `right` leftwards, and the text column is sized from its
// final value.
void paintRow(QPainter& painter, const QRectF& rect, const Look& look, const QPalette& palette) {
    const RepositoryItem& repository = *look.repository;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = StandardColors::accent(palette);
    CachedShapes::fillAndStrokeInside(painter, rect, 10,
                                       KelvoTheme::withOpacity(palette.color(QPalette::Base), look.isHovered ? 1.0 : 0.55),
                                       look.isHovered ? KelvoTheme::withOpacity(accent, 0.35)
                                                      : KelvoTheme::withOpacity(separatorColor(palette), 0.7));
    const QColor primary = ForegroundStyle::primary(palette);
    const QColor secondary = ForegroundStyle::secondary(palette);
    const QColor tertiary = ForegroundStyle::tertiary(palette);

    paintStar(painter, LibraryContentGeometry::rowStarRect(rect), repository.isFavorite, palette);
    // The tile starts 36 from the row's left edge and is centred vertically, 17 being half its
    // side of 34.
    const QRectF tile(rect.left() + 12 + 12 + 12, rect.center().y() - 17, 34, 34);
    paintTile(painter, tile, look, 13);

    // The status cluster, from the trailing edge: change indicator, ahead/behind, branch chip. A missing
    // folder has no state to show: its warning takes the whole cluster's place.
    qreal right = rect.right() - 12;
    // This width is reserved whatever the text's own length, so the counts and branch chips of
    // rows with their folder in place start from the same edge, whether they say "Clean" or "5
    // changed".
    const qreal changeWidth = look.isMissing ? 120 : 74;
    paintRowChange(painter, QRectF(right - changeWidth, rect.top(), changeWidth, rect.height()), repository, look.isMissing,
                   palette);
    right -= changeWidth + 10;
    // A default QSizeF counts as empty, so a missing folder skips the badge and leaves `right`
    // where it is, just as an empty badge size does.
    const QSizeF badge = look.isMissing ? QSizeF() : AheadBehindBadge::badgeSize(repository.aheadCount, repository.behindCount);
    if (!badge.isEmpty()) {
        AheadBehindBadge::paint(painter, QRectF(right - badge.width(), rect.top(), badge.width(), rect.height()),
                                repository.aheadCount, repository.behindCount, palette);
        right -= badge.width() + 10;
    }
    const qreal textLeft = tile.right() + 12;
    if (!repository.currentBranch.isEmpty() && !look.isMissing) {
        // The chip takes the branch's full width plus 8 of padding on each side, but at most half
        // the space left, and that limit does not drop below 60. In a row 800 wide starting at 0,
        // with no ahead/behind badge, `right` is 704 and the text starts at 82, so the limit is
        // 311: a chip that wants 400 is cut to 311 and its name elided.
        const qreal chipWidth = std::min(branchWidth(repository.currentBranch, 10.5, 11.5) + 16,
                                         std::max<qreal>(60, (right - textLeft) / 2));
        const QRectF chip(right - chipWidth, rect.center().y() - 11, chipWidth, 22);
        CachedShapes::fillAndStrokeInside(painter, chip, 6, KelvoTheme::withOpacity(primary, 0.05), Qt::transparent, 0);
        paintBranch(painter, chip.adjusted(8, 0, -8, 0), repository.currentBranch, 10.5, 11.5, palette);
        right = chip.left() - 12;
    }

    // The text column: name with its badges, then path and latest subject.
    const QRectF firstLine(textLeft, rect.top() + 10, right - textLeft, 18);
    const QFont nameFont = DesignFonts::system(13.5, QFont::DemiBold);
    // From here `x` marks the end of what the line already holds. The name is offered the whole
    // line before the badges, so a long name pushes them out instead of being shortened for them.
    qreal x = textLeft + SidebarPainting::text(painter, firstLine, repository.name, nameFont, primary);
    if (look.folder) {
        const QColor tint = tileColor(look);
        const QFont font = DesignFonts::system(10.5, QFont::Medium);
        const qreal width = SidebarPainting::textWidth(look.folder->name, font) + 12;
        // A badge is drawn whole or left out. With `x` at 200 and a badge 60 wide, the line must
        // reach 268. Since `x` moves only when the folder badge is drawn, the shorter "Open" badge
        // can still use the space when the folder's name does not fit.
        if (x + 8 + width <= firstLine.right()) {
            SidebarPainting::capsuleBadge(painter, QRectF(x + 8, firstLine.top(), width, firstLine.height()),
                                          look.folder->name, font, tint, KelvoTheme::withOpacity(tint, 0.12), palette);
            x += 8 + width;
        }
    }
    if (look.isActive) {
        const QFont font = DesignFonts::system(10, QFont::DemiBold);
        const qreal width = SidebarPainting::textWidth(QStringLiteral("Open"), font) + 10;
        if (x + 8 + width <= firstLine.right())
            SidebarPainting::capsuleBadge(painter, QRectF(x + 8, firstLine.top(), width, firstLine.height()),
                                          QStringLiteral("Open"), font, secondary, KelvoTheme::withOpacity(primary, 0.07), palette,
                                          5, 1);
    }
    // The line runs from 31 to 46 below the row's top: the first line's 10 and 18, then a gap of
    // 3.
    const QRectF secondLine(textLeft, firstLine.bottom() + 3, right - textLeft, 15);
    x = textLeft + SidebarPainting::text(painter, secondLine, repository.localPath, DesignFonts::monospaced(11), secondary,
                                         Qt::ElideMiddle);
    // The path is drawn first and may fill the line. With 20 or less left over, the dot and
    // subject are both dropped, so no dot stands alone at the end.
    if (!repository.commits.isEmpty() && x + 20 < secondLine.right()) {
        const QString dot = QStringLiteral("\u00B7");
        const QFont dotFont = DesignFonts::system(12);
        SidebarPainting::text(painter, QRectF(x + 8, secondLine.top(), 10, secondLine.height()), dot, dotFont, tertiary);
        // The subject starts 8 past the measured dot, not past the 10-wide box the dot is drawn
        // in.
        const qreal subjectLeft = x + 8 + SidebarPainting::textWidth(dot, dotFont) + 8;
        SidebarPainting::text(painter, QRectF(subjectLeft, secondLine.top(), secondLine.right() - subjectLeft, secondLine.height()),
                              repository.commits.first().subject, DesignFonts::system(11.5), tertiary);
    }
    painter.restore();
}

// Needs a non-null look.repository, as paintRow does. Every path out must restore the painter
// saved here, including the early return for a missing folder.
void paintCard(QPainter& painter, const QRectF& rect, const Look& look, const QPalette& palette) {
    const RepositoryItem& repository = *look.repository;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = StandardColors::accent(palette);
    CachedShapes::fillAndStrokeInside(painter, rect, 12, palette.color(QPalette::Base),
                                       look.isHovered ? KelvoTheme::withOpacity(accent, 0.45)
                                                      : KelvoTheme::withOpacity(separatorColor(palette), 0.75),
                                       1.0);
    const QColor primary = ForegroundStyle::primary(palette);
    const QColor secondary = ForegroundStyle::secondary(palette);
    const QRectF inner = rect.adjusted(14, 14, -14, -14);

    const QRectF tile(inner.left(), inner.top(), 34, 34);
    paintTile(painter, tile, look, 14);
    const QRectF star = LibraryContentGeometry::cardStarRect(rect);
    paintStar(painter, star, repository.isFavorite, palette);
    const qreal textLeft = tile.right() + 8;
    // Name and path stop 4 short of the star, so neither runs under it.
    const qreal textRight = star.left() - 4;
    SidebarPainting::text(painter, QRectF(textLeft, inner.top(), textRight - textLeft, 19), repository.name,
                          DesignFonts::system(14, QFont::DemiBold), primary);
    SidebarPainting::text(painter, QRectF(textLeft, inner.top() + 21, textRight - textLeft, 14), repository.localPath,
                          DesignFonts::monospaced(10.5), secondary, Qt::ElideMiddle);

    if (!repository.commits.isEmpty()) {
        const qreal y = tile.bottom() + 10;
        // At most two lines, the second cut with "…"; only what two lines hold is laid out.
        const QFont font = DesignFonts::system(12);
        const QFontMetricsF metrics(font);
        const QString subject = RowText::window(repository.commits.first().subject, metrics, 2 * inner.width());
        QTextLayout layout(subject, font);
        layout.beginLayout();
        QStringList lines;
        for (int index = 0; index < 2; ++index) {
            QTextLine line = layout.createLine();
            // A subject that fits on one line yields no second line, and an empty one yields none
            // at all.
            if (!line.isValid()) break;
            line.setLineWidth(inner.width());
            lines.append(subject.mid(line.textStart(), line.textLength()));
            // When text remains after the second line, that line is rebuilt from its start to the
            // subject's end and elided to the width. If it covers characters 40 to 80 of 100, all
            // from 40 on goes to elidedText, which puts the "…" where the width runs out; a
            // subject ending at 80 is left as it is.
            if (index == 1 && line.textStart() + line.textLength() < subject.size())
                lines.last() = metrics.elidedText(subject.mid(line.textStart()), Qt::ElideRight, inner.width());
        }
        layout.endLayout();
        // Wrapping leaves the space at a break on the end of the line, and trimming removes it
        // before drawing.
        for (int index = 0; index < lines.size(); ++index)
            SidebarPainting::text(painter, QRectF(inner.left(), y + index * metrics.height(), inner.width(), metrics.height()),
                                  lines[index].trimmed(), font, secondary);
    }
    // Divider and footer sit at the card's foot, so the footers of a line of cards line up even where one
    // card has no subject.
    constexpr qreal footerHeight = 18;
    // Counted up from the foot: the footer's 18, a gap of 10 and the line's own 1. In a card 150
    // high starting at 0, the inner area ends at 136, so the divider is at 107 and the footer runs
    // from 118 to 136.
    const qreal dividerY = inner.bottom() - footerHeight - 10 - 1;
    painter.setPen(QPen(separatorColor(palette), 1));
    // A pen 1 wide is centred on its coordinate, so the half unit makes the line cover one row of
    // pixels instead of straddling two when dividerY is whole and the scale is 1.
    painter.drawLine(QPointF(inner.left(), dividerY + 0.5), QPointF(inner.right(), dividerY + 0.5));

    const QRectF footer(inner.left(), inner.bottom() - footerHeight, inner.width(), footerHeight);
    const RepositoryChangeIndicator change = cardChangeIndicator(repository, look.isMissing);
    if (change.tone == RepositoryChangeIndicator::Tone::missing) {
        // No branch or counts to show: the warning takes the footer.
        paintMissing(painter, footer, change.text, DesignFonts::system(10.5, QFont::DemiBold), Qt::LeftEdge, palette);
        painter.restore();
        return;
    }
    // Unlike the row, the footer reserves only the measured width of each part. On a clean card
    // the text is empty, so the ahead/behind badge moves out to the footer's edge.
    qreal right = footer.right();
    if (!change.text.isEmpty()) {
        const QFont font = DesignFonts::system(10.5, QFont::DemiBold);
        const qreal width = SidebarPainting::textWidth(change.text, font);
        SidebarPainting::text(painter, QRectF(right - width, footer.top(), width + 1, footer.height()), change.text, font,
                              changeColor(change.tone, palette));
        right -= width + 8;
    }
    const QSizeF badge = AheadBehindBadge::badgeSize(repository.aheadCount, repository.behindCount);
    if (!badge.isEmpty()) {
        AheadBehindBadge::paint(painter, QRectF(right - badge.width(), footer.top(), badge.width(), footer.height()),
                                repository.aheadCount, repository.behindCount, palette);
        right -= badge.width() + 8;
    }
    // The branch comes last because it gets whatever the change text and badge have left, and is
    // elided within that.
    if (!repository.currentBranch.isEmpty())
        paintBranch(painter, QRectF(footer.left(), footer.top(), right - footer.left(), footer.height()),
                    repository.currentBranch, 10, 11, palette);
    painter.restore();
}

}
