/*
 * Lays out and paints a project card from the model's row, and turns a mouse release on its button
 * into a signal. Painting and hit testing both take the button's place from the same function, so
 * what is drawn and what reacts agree. Size, layout and paint share the constants and fonts held
 * here, so a change to one of them moves the others along. The state of a running clone is read
 * from the model on each call and is not stored here.
 */
#include "UI/GitLab/GitLabProjectRowDelegate.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/RowText.h"
#include "UI/DesignSystem/ShapePainting.h"
#include "UI/DesignSystem/SymbolPixmap.h"
#include "UI/DesignSystem/TextContrast.h"
#include "UI/GitLab/GitLabProjectListModel.h"
#include "UI/GitLab/GitLabStateStyle.h"
#include "UI/Sheets/SheetStyle.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr qreal outerPadding = 16;
constexpr qreal rowGap = 6;
constexpr qreal horizontalPadding = 12;
constexpr qreal verticalPadding = 9;
constexpr qreal iconSize = 34;
constexpr qreal spacing = 12;
constexpr qreal buttonHeight = 24;

// Half the gap is taken from the top and half from the bottom, so two neighbouring cards stand 6
// apart. A row 600 wide starting at 0 gives a card from 16 to 584.
QRectF cardRect(const QRectF& rowRect) {
    return rowRect.adjusted(outerPadding, rowGap / 2, -outerPadding, -rowGap / 2);
}

// Paints a capsule badge at `left` on the line whose text baseline is `baseline`; returns its right edge.
qreal paintBadge(QPainter& painter, const QString& text, const QFont& font, qreal left, qreal centreY,
                 const QColor& textColor, const QColor& fill, const QPalette& palette) {
    const QFontMetricsF metrics(font);
    // The text gets 6 of room on either side: a word 41 wide makes a badge 53 wide. The caller's
    // room for badges counts on this 12.
    const QRectF badge(left, centreY - (metrics.height() + 3) / 2, metrics.horizontalAdvance(text) + 12,
                       metrics.height() + 3);
    ShapePainting::fillCapsule(painter, badge, fill);
    painter.setFont(font);
    painter.setPen(ForegroundStyle::signal(textColor, palette, fill));
    painter.drawText(badge, Qt::AlignCenter, text);
    return badge.right();
}

}  // namespace

// The model is held by reference and must live as long as rows are painted or clicked.
GitLabProjectRowDelegate::GitLabProjectRowDelegate(const GitLabProjectListModel& model, QObject* parent)
    : QStyledItemDelegate(parent),
      m_model(model),
      m_titleFont(DesignFonts::system(13.5, QFont::DemiBold)),
      m_badgeFont(DesignFonts::system(10, QFont::Medium)),
      m_clonedFont(DesignFonts::system(10, QFont::DemiBold)),
      m_descriptionFont(DesignFonts::system(11.5)),
      m_branchFont(DesignFonts::monospaced(11)),
      m_buttonFont(DesignFonts::system(11.5, QFont::Medium)) {}

// A local copy wins over a running clone, so such a row keeps its Open Local title.
QString GitLabProjectRowDelegate::buttonTitle(bool hasLocalCopy, bool isCloning) {
    if (hasLocalCopy) return QStringLiteral("Open Local");
    return isCloning ? QStringLiteral("Cloning\u2026") : QStringLiteral("Clone");
}

// The description line is counted even for a project without one, so all rows get the same height;
// the list view relies on that. With text 31 high the icon's 34 decides: 34 + 18 + 6 = 58.
QSize GitLabProjectRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    const qreal text = QFontMetricsF(m_titleFont).height() + 3 + QFontMetricsF(m_descriptionFont).height();
    const qreal height = std::max(iconSize, text) + 2 * verticalPadding + rowGap;
    return {option.rect.width(), int(std::ceil(height))};
}

// Measured from the right edge of the card, with a width that follows the current title, so the
// button grows or shrinks when a clone starts or ends. In a row 600 wide with a title of 40, the
// width is 76 and the button runs from 496 to 572. The row must exist in the model.
QRectF GitLabProjectRowDelegate::buttonRect(const QRectF& rowRect, int row) const {
    const GitLabProjectListModel::Row& entry = m_model.row(row);
    const QString title = buttonTitle(entry.localCopy.has_value(), m_model.cloningProjectID() == entry.project.id);
    const qreal width = QFontMetricsF(m_buttonFont).horizontalAdvance(title) + 36;
    const QRectF card = cardRect(rowRect);
    return {card.right() - horizontalPadding - width, card.center().y() - buttonHeight / 2, width, buttonHeight};
}

// Works inwards from both ends: the icon on the left, the button and then the branch on the right,
// and the text in what remains. The button therefore has to be measured before the branch, and the
// branch before the title.
void GitLabProjectRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
    const GitLabProjectListModel::Row& entry = m_model.row(index.row());
    const GitLabProject& project = entry.project;
    const QPalette& palette = option.palette;
    const QColor orange = StandardColors::color(StandardColors::Name::orange, palette);
    // Handed to the symbol pixmaps so that they are made for the density of the device painted on.
    const qreal ratio = painter->device()->devicePixelRatioF();
    // The view goes on to use this painter for other rows, so pen, font and render hints are put
    // back at the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    const QRectF card = cardRect(option.rect);
    ShapePainting::fillAndStrokeInside(*painter, card, 9, palette.color(QPalette::Base),
                                       SheetStyle::separator(palette, 0.65));
    const QRectF content = card.adjusted(horizontalPadding, verticalPadding, -horizontalPadding, -verticalPadding);

    const QRectF icon(content.left(), content.center().y() - iconSize / 2, iconSize, iconSize);
    ShapePainting::fillAndStrokeInside(*painter, icon, 8, SheetStyle::withOpacity(orange, 0.14), Qt::transparent);
    const bool isPublic = !project.isPrivate();
    const QPixmap symbol = symbolPixmap(isPublic ? u"flame.fill" : u"lock.fill", {15, 15}, orange, ratio);
    painter->drawPixmap(QPointF(icon.center().x() - 7.5, icon.center().y() - 7.5), symbol);

    const QRectF button = buttonRect(option.rect, index.row());
    const bool isCloning = m_model.cloningProjectID() == project.id;
    // True for the row being cloned as well as for the others without a local copy. Rows with one
    // stay usable during a clone.
    const bool cloneWaits = !entry.localCopy && m_model.cloningProjectID().has_value();

    // The default branch sits right after the text column, before the button.
    qreal textRight = button.left() - 10;
    // Moves the right edge of the text leftwards by the branch, its symbol and the gap. From 486
    // with a branch 60 wide, the symbol starts at 412, the name at 426, and the text now ends at
    // 400.
    if (project.defaultBranch) {
        const QFontMetricsF branchMetrics(m_branchFont);
        const qreal branchWidth = RowText::fittedWidth(*project.defaultBranch, branchMetrics, 140);
        const qreal left = textRight - branchWidth - 14;
        painter->drawPixmap(QPointF(left, content.center().y() - 5),
                            symbolPixmap(u"arrow.triangle.branch", {10, 10}, ForegroundStyle::secondary(palette), ratio));
        painter->setFont(m_branchFont);
        painter->setPen(ForegroundStyle::secondary(palette));
        painter->drawText(QRectF(left + 14, content.top(), branchWidth, content.height()), Qt::AlignVCenter,
                          RowText::elided(*project.defaultBranch, branchMetrics, Qt::ElideMiddle, branchWidth));
        textRight = left - 12;
    }

    const qreal textLeft = icon.right() + spacing;
    const QFontMetricsF titleMetrics(m_titleFont);
    const bool hasDescription = project.description && !project.description->isEmpty();
    // Without a description only the title counts, so it sits centred in the card.
    const qreal textHeight = titleMetrics.height() + (hasDescription ? 3 + QFontMetricsF(m_descriptionFont).height() : 0);
    const qreal top = content.center().y() - textHeight / 2;
    const QString visibility = GitLabStateStyle::capitalized(project.visibility.value_or(QStringLiteral("private")));
    // For each badge, 19 is the 12 that the capsule adds to its text plus the gap of 7 before it.
    const qreal badgesWidth = QFontMetricsF(m_badgeFont).horizontalAdvance(visibility) + 19 +
                              (entry.localCopy ? QFontMetricsF(m_badgeFont).horizontalAdvance("Cloned") + 19 : 0);
    // With the text from 74 to 400 and badges of 60, the title may take 266.
    const qreal titleRoom = textRight - textLeft - badgesWidth;
    // In a narrow row the room can fall below zero; the floor of 30 keeps the title's width
    // positive.
    const qreal titleWidth = std::max(30.0, RowText::fittedWidth(project.pathWithNamespace, titleMetrics, titleRoom));
    painter->setFont(m_titleFont);
    painter->setPen(ForegroundStyle::primary(palette));
    // Drawing at a point places the baseline there, hence the ascent added to the top.
    painter->drawText(QPointF(textLeft, top + titleMetrics.ascent()),
                      RowText::elided(project.pathWithNamespace, titleMetrics, Qt::ElideRight, titleWidth));
    const qreal badgeCentre = top + titleMetrics.height() / 2;
    const QColor visibilityColor = isPublic ? ForegroundStyle::secondary(palette) : orange;
    // The returned right edge is where the next badge is placed from, 7 further on.
    const qreal x = paintBadge(*painter, visibility, m_badgeFont, textLeft + titleWidth + 7, badgeCentre,
                         isPublic ? ForegroundStyle::secondary(palette) : orange,
                         SheetStyle::withOpacity(isPublic ? ForegroundStyle::primary(palette) : visibilityColor, 0.10), palette);
    if (entry.localCopy)
        paintBadge(*painter, "Cloned", m_clonedFont, x + 7, badgeCentre,
                   KelvoTheme::aquamarine(), SheetStyle::withOpacity(KelvoTheme::aquamarine(), 0.14), palette);
    if (hasDescription) {
        painter->setFont(m_descriptionFont);
        painter->setPen(ForegroundStyle::secondary(palette));
        const QFontMetricsF metrics(m_descriptionFont);
        // The description lies below the badges, so it may use the whole text column up to the
        // branch or button.
        painter->drawText(QPointF(textLeft, top + titleMetrics.height() + 3 + metrics.ascent()),
                          RowText::elided(*project.description, metrics, Qt::ElideRight, textRight - textLeft));
    }

    // The trailing button.
    const QString title = buttonTitle(entry.localCopy.has_value(), isCloning);
    const QColor accent = StandardColors::accent(palette);
    if (entry.localCopy) {
        // Deepened where its title would not read on it.
        const QColor title = palette.color(QPalette::HighlightedText);
        ShapePainting::fillAndStrokeInside(*painter, button, 6, TextContrast::readable(accent, title), Qt::transparent);
        painter->setPen(title);
    } else {
        ShapePainting::fillAndStrokeInside(*painter, button, 6, SheetStyle::primary(palette, 0.05),
                                           SheetStyle::separator(palette));
        painter->setPen(cloneWaits ? ForegroundStyle::tertiary(palette) : ForegroundStyle::primary(palette));
    }
    painter->setFont(m_buttonFont);
    // The text is drawn here for both kinds of button, in the pen that the branch above chose; the
    // colour named like it ended with that block.
    painter->drawText(button, Qt::AlignCenter, title);
    painter->restore();
}

// Reacts to the release of the left button inside the trailing button and reports the event as
// handled; anything else is left alone by returning false. The signal is sent even while a clone
// runs, so the receiver decides whether to act.
bool GitLabProjectRowDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) {
    if (event->type() != QEvent::MouseButtonRelease || !index.isValid()) return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // The cast above is valid because the event type was checked first.
    if (mouse->button() != Qt::LeftButton || !buttonRect(option.rect, index.row()).contains(mouse->position()))
        return false;
    emit buttonClicked(index.row());
    return true;
}
