/*
 * Paints a pattern row and turns a click on its drawn link into a signal. The link is not a
 * widget: untrackRect computes its place from the row's rectangle, and both paint and editorEvent
 * ask it, so the clickable area matches the drawn text. The pattern is elided to end before the
 * link.
 */
#include "UI/Worktrees/LFSPatternRowDelegate.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/RowPainting.h"
#include "UI/DesignSystem/TextContrast.h"
#include "UI/RefSheets/RowButtonPainting.h"
#include "UI/Worktrees/LFSRowPainting.h"

#include <QPainter>

#include <algorithm>

namespace {

const QString untrackTitle = QStringLiteral("Untrack");

// Measuring and drawing share this font; a different one in either place would cut the title off
// or misplace it.
QFont untrackFont() { return DesignFonts::system(11.5); }

}  // namespace

LFSPatternRowDelegate::LFSPatternRowDelegate(const RecordListModel<QString>& model, QObject* parent)
    : QStyledItemDelegate(parent), m_model(model) {}

QSize LFSPatternRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const { return {0, rowHeight}; }

// Right-aligned inside the padding and centred vertically on the row. A title 40 wide gives a
// rectangle 44 wide, leaving 2 on each side.
QRect LFSPatternRowDelegate::untrackRect(const QStyleOptionViewItem& option) const {
    const QFontMetrics metrics(untrackFont());
    const int width = metrics.horizontalAdvance(untrackTitle) + 4;
    return QRect(option.rect.right() - LFSRowPainting::horizontalPadding - width, option.rect.center().y() - metrics.height() / 2,
                 width, metrics.height());
}

void LFSPatternRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    const QString& pattern = m_model.record(index.row());
    const QPalette& palette = option.palette;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const int textLeft =
        LFSRowPainting::paintRow(*painter, option, u"doc.badge.gearshape", KelvoTheme::aquamarine());
    const QRect untrack = untrackRect(option);
    const QFont patternFont = DesignFonts::monospaced(12, QFont::Medium);
    // Stops 8 before the link, and never gets a negative width in a narrow row.
    const QRect patternRect(textLeft, option.rect.top(), std::max(0, untrack.left() - 8 - textLeft),
                            option.rect.height());
    RowPainting::drawElidedText(*painter, patternRect, patternFont, ForegroundStyle::primary(palette), pattern,
                                Qt::ElideMiddle);
    painter->setFont(untrackFont());
    // On the row's card, which is the list's own background colour.
    painter->setPen(TextContrast::readable(StandardColors::color(StandardColors::Name::red, palette),
                                           palette.color(QPalette::Base)));
    painter->drawText(untrack, Qt::AlignCenter, untrackTitle);
    painter->restore();
}

bool LFSPatternRowDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) {
    // Returning true marks the click as handled, so the base class does not see it. Other events
    // go on to the base class.
    if (index.isValid() && RowButtonPainting::isLeftClickIn(event, untrackRect(option))) {
        emit untrackClicked(m_model.record(index.row()));
        return true;
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
