/*
 * Paints one undoable action per row and reports clicks on the button of the newest one. The
 * layout closes in from both sides: the capsule moves the left edge inwards, the button and time
 * move the right edge, and title and detail share what is left between them. Painting and click
 * handling both test for row 0 and both use undoButtonRect, and these must stay in agreement, or a
 * row would react where no button is drawn.
 */
#include "UI/Tools/UndoActionRowDelegate.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/RowPainting.h"
#include "UI/RefSheets/RowButtonPainting.h"

#include <QLocale>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int horizontalPadding = 12;
constexpr int spacing = 10;
const QString undoTitle = QStringLiteral("Undo Now");

}  // namespace

// The model is held by reference and must stay alive while rows are painted.
UndoActionRowDelegate::UndoActionRowDelegate(const RecordListModel<GitUndoAction>& model, QObject* parent)
    : QStyledItemDelegate(parent), m_model(model) {}

QSize UndoActionRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const { return {0, rowHeight}; }

QRect UndoActionRowDelegate::undoButtonRect(const QStyleOptionViewItem& option) const {
    return RowButtonPainting::buttonRect(option.widget, option.rect, option.rect.right() - horizontalPadding,
                                         undoTitle);
}

void UndoActionRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    const GitUndoAction& action = m_model.record(index.row());
    const QPalette& palette = option.palette;
    const QRect row = option.rect;
    const QColor accent = StandardColors::accent(palette);
    // Paired with the restore at the end, so this row's pen, font and hints do not carry over to
    // the next.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    int x = row.left() + horizontalPadding;
    const QFont badgeFont = DesignFonts::system(10, QFont::DemiBold);
    const QFontMetrics badgeMetrics(badgeFont);
    const QString kind = rawValue(action.kind);
    // The capsule is 12 px wider and 4 px taller than its text, and is centred on the row.
    const QRect capsule(x, row.center().y() - (badgeMetrics.height() + 4) / 2,
                        badgeMetrics.horizontalAdvance(kind) + 12, badgeMetrics.height() + 4);
    RowPainting::drawCapsuleLabel(*painter, capsule, badgeFont, accent, KelvoTheme::withOpacity(accent, 0.12), kind, palette);
    // QRect::right() is the last pixel inside, hence the + 1. With the row at x 0 and a 40 px
    // text, the capsule covers x 12 to 63 and the text starts at x 74.
    x = capsule.right() + 1 + spacing;

    // The right edge of the free space, moved left by each item placed. On row 0 the time
    // therefore stands to the left of the button, on other rows at the row's padding.
    int right = row.right() - horizontalPadding;
    if (index.row() == 0) {
        const QRect button = undoButtonRect(option);
        RowButtonPainting::paintButton(*painter, option, button, undoTitle);
        right = button.left() - spacing;
    }
    const QFont timeFont = DesignFonts::monospaced(10.5);
    // The timestamp is converted to local time and shown in the locale's short form, without a
    // date.
    const QString time = QLocale().toString(action.timestamp.toLocalTime().time(), QLocale::ShortFormat);
    const int timeWidth = QFontMetrics(timeFont).horizontalAdvance(time);
    painter->setFont(timeFont);
    painter->setPen(ForegroundStyle::tertiary(palette));
    painter->drawText(QRect(right - timeWidth, row.top(), timeWidth, row.height()), Qt::AlignRight | Qt::AlignVCenter,
                      time);
    right -= timeWidth + spacing;

    // A narrow row can leave the right edge to the left of x; the width is then 0 and not
    // negative.
    const int textWidth = std::max(0, right - x);
    const QFont titleFont = DesignFonts::system(12.5, QFont::Medium);
    const QFont detailFont = DesignFonts::system(11);
    const int titleHeight = QFontMetrics(titleFont).height();
    const int detailHeight = QFontMetrics(detailFont).height();
    // Centres both lines and the 2 px between them as one block. Heights of 16 and 14 make 32, so
    // the block starts 16 px above the centre.
    const int top = row.center().y() - (titleHeight + 2 + detailHeight) / 2;
    RowPainting::drawElidedText(*painter, QRect(x, top, textWidth, titleHeight), titleFont,
                                ForegroundStyle::primary(palette), action.title);
    RowPainting::drawElidedText(*painter, QRect(x, top + titleHeight + 2, textWidth, detailHeight), detailFont,
                                ForegroundStyle::secondary(palette), action.detail);
    painter->restore();
}

bool UndoActionRowDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) {
    // The signal carries no record, so the receiver has to take it as meaning the newest action.
    // Clicks on other rows get the default handling.
    if (index.isValid() && index.row() == 0 && RowButtonPainting::isLeftClickIn(event, undoButtonRect(option))) {
        emit undoNowClicked();
        return true;
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
