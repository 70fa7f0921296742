/*
 * Draws a CI job as a title line with one line below it for each failed step. sizeHint and paint
 * both take the steps from failedSteps and use the same height constants, so the space reserved
 * matches the lines drawn; a change to the layout of one needs the same change in the other. Both
 * fetch the job from the model by row number rather than through the index's data roles.
 */
#include "UI/CIInspector/CIJobRowDelegate.h"

#include "Core/Models/KelvoTheme.h"
#include "UI/CIInspector/CIStatusSymbol.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/RowText.h"
#include "UI/DesignSystem/SymbolPixmap.h"

#include <QPainter>

namespace {

constexpr int titleHeight = 24;
constexpr int stepHeight = 16;
constexpr int verticalPadding = 4;

}  // namespace

CIJobRowDelegate::CIJobRowDelegate(const RecordListModel<CIJobInfo>& model, QObject* parent)
    : QStyledItemDelegate(parent), m_model(model) {}

QList<CIJobStepInfo> CIJobRowDelegate::failedSteps(const CIJobInfo& job) {
    QList<CIJobStepInfo> failed;
    // A step without a conclusion is skipped before its text is read.
    for (const CIJobStepInfo& step : job.steps)
        if (step.conclusion && step.conclusion->toLower() == u"failure") failed.append(step);
    return failed;
}

QSize CIJobRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    const qsizetype steps = failedSteps(m_model.record(index.row())).size();
    // Two failed steps give 2 * 4 + 24 + 2 * 16 = 64 pixels, none gives 32. The width is the same
    // for every job, since paint elides names that do not fit.
    return {210, int(2 * verticalPadding + titleHeight + steps * stepHeight)};
}

void CIJobRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The empty index makes the base class paint the row's background and selection without any
    // text of its own.
    QStyledItemDelegate::paint(painter, option, QModelIndex());
    painter->save();
    const CIJobInfo& job = m_model.record(index.row());
    const QRect rect = option.rect.adjusted(10, verticalPadding, -8, -verticalPadding);
    const bool selected = option.state & QStyle::State_Selected;
    const qreal ratio = painter->device()->devicePixelRatioF();
    const CIStatusSymbol status = CIStatusSymbol::of(job.status, job.conclusion, option.palette);
    const QRect title(rect.left(), rect.top(), rect.width(), titleHeight);
    painter->drawPixmap(QPointF(title.left(), title.center().y() - 6.5), symbolPixmap(status.symbol, QSizeF(13, 13), status.color, ratio));

    const QColor primary = selected ? option.palette.color(QPalette::HighlightedText) : ForegroundStyle::primary(option.palette);
    int durationWidth = 0;
    if (job.durationSeconds) {
        painter->setFont(DesignFonts::monospaced(10));
        painter->setPen(selected ? primary : ForegroundStyle::tertiary(option.palette));
        const QString duration = QString::number(*job.durationSeconds) + u's';
        // Measured while the duration's font is still set; the 7 is the gap kept between name and
        // duration. Without a duration the width stays 0 and the name runs to the right edge.
        durationWidth = painter->fontMetrics().horizontalAdvance(duration) + 7;
        painter->drawText(title, Qt::AlignRight | Qt::AlignVCenter, duration);
    }
    painter->setFont(DesignFonts::system(12, QFont::DemiBold));
    painter->setPen(primary);
    // 20 is the 13 pixel status symbol and a gap of 7.
    const QRect nameRect = title.adjusted(20, 0, -durationWidth, 0);
    painter->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
                      RowText::elided(job.name, painter->fontMetrics(), Qt::ElideRight, nameRect.width()));

    // On the selection's highlight the failed steps take its text colour, which stays legible.
    painter->setFont(DesignFonts::system(10.5));
    painter->setPen(selected ? primary : ForegroundStyle::signal(KelvoTheme::coralSignal(), option.palette));
    // One pixmap serves all the steps. It stays coral on a selected row, where only the text
    // changes colour.
    const QPixmap cross = symbolPixmap(u"xmark.circle.fill", QSizeF(9, 9), KelvoTheme::coralSignal(), ratio);
    // QRect::bottom() is the last row inside the rectangle, hence the 1. In a row starting at 0
    // the title covers 4 to 27 and the steps start at 28; two of them end at 59, leaving the
    // padding of 4 in a height of 64.
    int top = title.bottom() + 1;
    for (const CIJobStepInfo& step : failedSteps(job)) {
        const QRect line(rect.left() + 18, top, rect.width() - 18, stepHeight);
        painter->drawPixmap(QPointF(line.left(), line.center().y() - 4.5), cross);
        const QRect text = line.adjusted(13, 0, 0, 0);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                          RowText::elided(step.name, painter->fontMetrics(), Qt::ElideRight, text.width()));
        top += stepHeight;
    }
    painter->restore();
}
