/*
 * Draws each key row by hand and turns clicks on its painted button into copyClicked. Nothing in a
 * row is a real widget, so paint and editorEvent both take the button's place from copyButtonRect.
 * The text is laid out from left to right with a running x, bounded on the right by the button.
 * Records are read from the model by row number, so the indexes passed in must belong to that same
 * model.
 */
#include "UI/Tools/SSHKeyRowDelegate.h"

#include "Core/Models/KelvoTheme.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/RowPainting.h"
#include "UI/DesignSystem/RowText.h"
#include "UI/RefSheets/RowButtonPainting.h"

#include <QPainter>

namespace {

constexpr int padding = 10;
// One title serves both measuring and painting, so the button's rectangle fits the text drawn in
// it.
const QString copyTitle = QStringLiteral("Copy Public Key");

}  // namespace

SSHKeyRowDelegate::SSHKeyRowDelegate(const RecordListModel<SSHKeyInfo>& model, QObject* parent)
    : QStyledItemDelegate(parent), m_model(model) {}

QSize SSHKeyRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const { return {0, rowHeight}; }

// Computes the button's place from the row's rectangle alone, in the same 22-pixel line that paint
// uses. A change here moves the drawn button and its click area together.
QRect SSHKeyRowDelegate::copyButtonRect(const QStyleOptionViewItem& option) const {
    const QRect top(option.rect.left(), option.rect.top() + padding, option.rect.width(), 22);
    return RowButtonPainting::buttonRect(option.widget, top, option.rect.right() - padding, copyTitle);
}

void SSHKeyRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const SSHKeyInfo& key = m_model.record(index.row());
    const QPalette& palette = option.palette;
    const QRect card = option.rect;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    RowPainting::paintCard(*painter, card, palette);
    const QRect line(card.left() + padding, card.top() + padding, card.width() - 2 * padding, 22);
    int x = line.left();
    RowPainting::drawSymbol(*painter, QPointF(x, line.center().y() - 7), u"key.fill", 14, KelvoTheme::aquamarine());
    x += 14 + 8;

    const QRect copy = copyButtonRect(option);
    RowButtonPainting::paintButton(*painter, option, copy, copyTitle);
    // The space left for text ends 8 pixels before the button.
    const int right = copy.left() - 8;

    const QFont nameFont = DesignFonts::system(13, QFont::DemiBold);
    // The name gets at most half of the free width, leaving the rest for the badge and comment.
    // With x at 32 and right at 372 the limit is 170 pixels; a very narrow row clamps it to 0
    // instead of going negative.
    const QString name = RowText::elided(key.name, QFontMetrics(nameFont), Qt::ElideMiddle, std::max(0, right - x) / 2);
    painter->setFont(nameFont);
    painter->setPen(ForegroundStyle::primary(palette));
    const int nameWidth = QFontMetrics(nameFont).horizontalAdvance(name);
    painter->drawText(QRect(x, line.top(), nameWidth, line.height()), Qt::AlignLeft | Qt::AlignVCenter, name);
    x += nameWidth + 8;

    const QFont typeFont = DesignFonts::monospaced(10.5);
    const QFontMetrics typeMetrics(typeFont);
    const QRect badge(x, line.center().y() - (typeMetrics.height() + 2) / 2, typeMetrics.horizontalAdvance(key.keyType) + 12,
                      typeMetrics.height() + 2);
    RowPainting::drawCapsuleLabel(*painter, badge, typeFont, ForegroundStyle::secondary(palette),
                                  KelvoTheme::withOpacity(ForegroundStyle::primary(palette), 0.06), key.keyType,
                                  palette);
    // QRect::right() is left + width - 1, so the added 1 reaches the real edge before the 8-pixel
    // gap.
    x = badge.right() + 1 + 8;

    if (!key.comment.isEmpty()) {
        RowPainting::drawElidedText(*painter, QRect(x, line.top(), std::max(0, right - x), line.height()),
                                    DesignFonts::system(11), ForegroundStyle::secondary(palette), key.comment);
    }
    if (!key.fingerprint.isEmpty()) {
        const QFont fingerprintFont = DesignFonts::monospaced(10.5);
        // The first line covers offsets 10 to 31 in the row, so the fingerprint starts at 35,
        // inside the fixed height of 56.
        const QRect below(line.left(), line.bottom() + 4, line.width(), QFontMetrics(fingerprintFont).height());
        RowPainting::drawElidedText(*painter, below, fingerprintFont, ForegroundStyle::tertiary(palette), key.fingerprint,
                                    Qt::ElideMiddle);
    }
    painter->restore();
}

bool SSHKeyRowDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) {
    if (index.isValid() && RowButtonPainting::isLeftClickIn(event, copyButtonRect(option))) {
        // A copy, not a reference: a slot that replaces the model's records during the signal
        // would otherwise leave the key dangling.
        const SSHKeyInfo key = m_model.record(index.row());
        emit copyClicked(key);
        // Marks the click as handled, so the base delegate does not process it too.
        return true;
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
