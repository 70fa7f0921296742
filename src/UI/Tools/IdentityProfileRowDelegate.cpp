/*
 * Paints profile cards and turns clicks on their two painted buttons into signals. The layout is
 * worked out from the right edge inward: the trash button, then the apply button if there is a
 * repository, and the text gets what is left. Painting and event handling use the same rectangle
 * methods, so both agree on where the buttons are. Whether a profile is current and whether a
 * repository exists is asked through callbacks each time and not stored, so the view must repaint
 * when those answers change.
 */
#include "UI/Tools/IdentityProfileRowDelegate.h"

#include "Core/Models/KelvoTheme.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/RowPainting.h"
#include "UI/DesignSystem/RowText.h"
#include "UI/RefSheets/RowButtonPainting.h"

#include <QPainter>

namespace {

constexpr int padding = 10;
constexpr int trashSide = 22;

}  // namespace

// Both callbacks must hold a function, because they are called without a check and an empty
// std::function throws. The model is kept by reference and must outlive the delegate.
IdentityProfileRowDelegate::IdentityProfileRowDelegate(const RecordListModel<GitIdentityProfile>& model,
                                                       std::function<bool(const GitIdentityProfile&)> isCurrent,
                                                       std::function<bool()> hasRepository, QObject* parent)
    : QStyledItemDelegate(parent), m_model(model), m_isCurrent(std::move(isCurrent)),
      m_hasRepository(std::move(hasRepository)) {}

QSize IdentityProfileRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return {0, rowHeight};
}

// The title is also passed on when the button's rectangle is worked out, so drawing and hit
// testing have to use this same text.
QString IdentityProfileRowDelegate::applyTitle(const GitIdentityProfile& profile) const {
    return m_isCurrent(profile) ? QStringLiteral("Active") : QStringLiteral("Apply to Repo");
}

QRect IdentityProfileRowDelegate::deleteButtonRect(const QStyleOptionViewItem& option) const {
    return RowButtonPainting::iconButtonRect(option.rect, option.rect.right() - padding, trashSide);
}

// The button ends 10 pixels left of the trash button. Its rectangle depends on the profile,
// through the title, so it has to be asked for row by row.
QRect IdentityProfileRowDelegate::applyButtonRect(const QStyleOptionViewItem& option,
                                                  const GitIdentityProfile& profile) const {
    return RowButtonPainting::buttonRect(option.widget, option.rect, deleteButtonRect(option).left() - 10,
                                         applyTitle(profile));
}

void IdentityProfileRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const {
    const GitIdentityProfile& profile = m_model.record(index.row());
    const QPalette& palette = option.palette;
    const QRect card = option.rect;
    const bool current = m_isCurrent(profile);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    RowPainting::paintCard(*painter, card, palette);

    int x = card.left() + padding;
    const QColor symbolColor = current ? KelvoTheme::aquamarine() : ForegroundStyle::secondary(palette);
    RowPainting::drawSymbol(*painter, QPointF(x, card.center().y() - 9),
                            current ? u"checkmark.seal.fill" : u"person.crop.circle", 18, symbolColor);
    x += 18 + 10;

    // Without a repository the text may run up to 10 pixels before the trash button; with one,
    // this limit moves to 10 pixels before the apply button.
    int right = deleteButtonRect(option).left() - 10;
    if (m_hasRepository()) {
        const QRect apply = applyButtonRect(option, profile);
        // The disabled colour group is set on a copy, so only the button is greyed; the rest of
        // the card keeps using the palette of the original option.
        QStyleOptionViewItem row = option;
        if (current) row.palette.setCurrentColorGroup(QPalette::Disabled);
        RowButtonPainting::paintButton(*painter, row, apply, applyTitle(profile));
        right = apply.left() - 10;
    }
    const QRect trash = deleteButtonRect(option);
    // Half of the symbol's 14 pixels is taken off the centre to get its top left corner.
    RowPainting::drawSymbol(*painter, trash.center() - QPoint(7, 7), u"trash", 14, ForegroundStyle::secondary(palette));

    const int width = std::max(0, right - x);
    const QFont labelFont = DesignFonts::system(13, QFont::DemiBold);
    const QFont lineFont = DesignFonts::monospaced(11.5);
    const int labelHeight = QFontMetrics(labelFont).height();
    const int lineHeight = QFontMetrics(lineFont).height();
    // Centres the label, a gap of 2 and the second line as one block. With heights of 16 and 14
    // the block is 32 high and starts 16 above the card's centre.
    const int top = card.center().y() - (labelHeight + 2 + lineHeight) / 2;
    // The label is shortened here, before drawing, because the badge is placed after the width of
    // the text as shown, not of the full label.
    const QString label = RowText::elided(profile.label, QFontMetrics(labelFont), Qt::ElideRight, width);
    painter->setFont(labelFont);
    painter->setPen(ForegroundStyle::primary(palette));
    painter->drawText(QRect(x, top, width, labelHeight), Qt::AlignLeft | Qt::AlignVCenter, label);
    // The format badge appears only for a profile with a signing key. It is 2 pixels higher and 10
    // wider than its text and centred on the label's height: a label of 16 and badge text of 12
    // put it 1 pixel below the label's top.
    if (!profile.signingKey.isEmpty()) {
        const QFont badgeFont = DesignFonts::system(9.5, QFont::Bold);
        const QString format = profile.gpgFormat.toUpper();
        const QFontMetrics badgeMetrics(badgeFont);
        const QRect badge(x + QFontMetrics(labelFont).horizontalAdvance(label) + 6,
                          top + (labelHeight - badgeMetrics.height() - 2) / 2,
                          badgeMetrics.horizontalAdvance(format) + 10, badgeMetrics.height() + 2);
        RowPainting::drawCapsuleLabel(*painter, badge, badgeFont, KelvoTheme::aquamarine(),
                                      KelvoTheme::withOpacity(KelvoTheme::aquamarine(), 0.14), format, palette);
    }
    const QString line = profile.userName + QStringLiteral(" <") + profile.userEmail + u'>';
    RowPainting::drawElidedText(*painter, QRect(x, top + labelHeight + 2, width, lineHeight), lineFont,
                                ForegroundStyle::secondary(palette), line);
    painter->restore();
}

bool IdentityProfileRowDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                             const QStyleOptionViewItem& option, const QModelIndex& index) {
    // An invalid index has no record to look up, so it must be turned away before the model is
    // read.
    if (!index.isValid()) return QStyledItemDelegate::editorEvent(event, model, option, index);
    // A copy: deleting or applying changes the store, which replaces the rows this would point into.
    const GitIdentityProfile profile = m_model.record(index.row());
    // Deleting needs no repository and works for the current profile too, so this test comes
    // before the conditions on applying.
    if (RowButtonPainting::isLeftClickIn(event, deleteButtonRect(option))) {
        emit deleteClicked(profile.id);
        return true;
    }
    // These conditions mirror the painting: no button is drawn without a repository, and the
    // current profile's button is drawn disabled. A click at that place then goes to the base
    // class like any other.
    if (m_hasRepository() && !m_isCurrent(profile) &&
        RowButtonPainting::isLeftClickIn(event, applyButtonRect(option, profile))) {
        emit applyClicked(profile);
        return true;
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
