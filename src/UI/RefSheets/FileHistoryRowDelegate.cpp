/*
 * Draws one history row by hand and turns a click on its painted button into a signal. The row is
 * laid out from both ends: the SHA pill from the left, the button from the right, and the two text
 * lines in what remains between them. Painting and hit testing both take the button's place from
 * jumpButtonRect, so the clickable area matches the drawn one. The commit is looked up in the
 * record model by row number, so the index must come from a view on that same model.
 */
#include "UI/RefSheets/FileHistoryRowDelegate.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/RowPainting.h"
#include "UI/DesignSystem/RowText.h"
#include "UI/DesignSystem/TextContrast.h"
#include "UI/DesignSystem/WholeTailText.h"
#include "UI/RefSheets/RowButtonPainting.h"

#include <QLocale>
#include <QPainter>

namespace {

constexpr int horizontalPadding = 12;
constexpr int spacing = 10;
constexpr int verticalPadding = 3;
const QString jumpTitle = QStringLiteral("Jump to Commit");

// Builds the text that follows the author's name: a middle dot, then date and time in the local
// zone, in the default locale's short format.
QString dateSuffix(const Commit& commit) {
    return QStringLiteral(" \u00B7 ") + QLocale().toString(commit.date.toLocalTime(), QLocale::ShortFormat);
}

} // namespace

FileHistoryRowDelegate::FileHistoryRowDelegate(const RecordListModel<Commit>& model, QObject* parent)
    : QStyledItemDelegate(parent), m_model(model) {}

// The height depends on the fonts alone, never on the commit, which the list's uniform row sizes
// rely on. With font heights of 16 and 14 it is 16 + 2 + 14 = 32 for the texts, plus 6 and 8, so
// 46.
QSize FileHistoryRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    const int texts = QFontMetrics(DesignFonts::system(13, QFont::Medium)).height() + 2 +
                      QFontMetrics(DesignFonts::system(11)).height();
    return {0, texts + verticalPadding * 2 + 8};
}

QRect FileHistoryRowDelegate::jumpButtonRect(const QStyleOptionViewItem& option) const {
    return RowButtonPainting::buttonRect(option.widget, option.rect, option.rect.right() - horizontalPadding, jumpTitle);
}

void FileHistoryRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    const Commit& commit = m_model.record(index.row());
    const QColor ground = RowButtonPainting::hoverGround(option);
    const QPalette palette = RowPainting::paletteOnGround(option.palette, ground);
    const QRect row = option.rect;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    RowButtonPainting::paintHoverBackground(*painter, option);

    const QColor accent = StandardColors::accent(palette);
    const QFont shaFont = DesignFonts::monospaced(11, QFont::DemiBold);
    const QFontMetrics shaMetrics(shaFont);
    const QString shortSHA = commit.shortSHA();
    // Centres the pill; the 1 makes up for the centre being rounded down. In a row from y 0 with
    // height 46 the centre is 22, and a pill 18 high starts at 22 - 9 + 1 = 14, leaving 14 pixels
    // above and below.
    const QRect pill(row.left() + horizontalPadding, row.center().y() - (shaMetrics.height() + 4) / 2 + 1,
                     shaMetrics.horizontalAdvance(shortSHA) + 12, shaMetrics.height() + 4);
    const QColor pillFill = KelvoTheme::withOpacity(accent, 0.12);
    painter->setPen(Qt::NoPen);
    painter->setBrush(pillFill);
    painter->drawRoundedRect(pill, 4, 4);
    painter->setFont(shaFont);
    // The fill is translucent, so the text colour is worked out from the accent, the fill and the
    // ground beneath it.
    painter->setPen(TextContrast::onFill(accent, pillFill, ground));
    painter->drawText(pill, Qt::AlignCenter, shortSHA);

    const QRect button = jumpButtonRect(option);
    RowButtonPainting::paintButton(*painter, option, button, jumpTitle);

    // QRect::right() is the last pixel inside the pill, so 1 is added to reach the first one after
    // it.
    const int left = pill.right() + 1 + spacing;
    // In a narrow row the button can start left of the texts. The width then stops at 0 instead of
    // going negative.
    const int width = std::max(0, button.left() - spacing - left);
    const QFont subjectFont = DesignFonts::system(13, QFont::Medium);
    const QFont detailFont = DesignFonts::system(11);
    const QFontMetrics subjectMetrics(subjectFont);
    const QFontMetrics detailMetrics(detailFont);
    const int textsHeight = subjectMetrics.height() + 2 + detailMetrics.height();
    const int top = row.center().y() - textsHeight / 2 + 1;
    painter->setFont(subjectFont);
    painter->setPen(ForegroundStyle::primary(palette));
    painter->drawText(QRect(left, top, width, subjectMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      RowText::elided(commit.subject, subjectMetrics, Qt::ElideRight, width));
    painter->setFont(detailFont);
    painter->setPen(ForegroundStyle::secondary(palette));
    painter->drawText(QRect(left, top + subjectMetrics.height() + 2, width, detailMetrics.height()),
                      Qt::AlignLeft | Qt::AlignVCenter, wholeTailText(detailMetrics, commit.authorName, dateSuffix(commit), width));
    painter->setPen(KelvoTheme::withOpacity(ForegroundStyle::primary(palette), 0.08));
    // bottom() is the last pixel row of this item, so the separator stays inside it and is not
    // painted over by the next row.
    painter->drawLine(row.left() + horizontalPadding, row.bottom(), row.right() - horizontalPadding, row.bottom());
    painter->restore();
}

// A left click inside the button is consumed by returning true; other events go on to the base
// class. The button is only painted, so there is no widget that could receive the click itself.
bool FileHistoryRowDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) {
    if (index.isValid() && RowButtonPainting::isLeftClickIn(event, jumpButtonRect(option))) {
        emit jumpRequested(m_model.record(index.row()));
        return true;
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
