/*
 * Paints a list of check runs as fixed-height rows in a single widget, with no child widget per
 * row. setRuns() replaces the list, starts or stops the spinner timer and asks for a new layout
 * and repaint. Painting and mouse handling share rowRect() and linkRect() and the same test for an
 * openable link, so a link reacts where it is drawn. A press on a link emits linkActivated and
 * leaves the opening to the receiver.
 */
#include "UI/GitHub/CheckRunListView.h"

#include "Core/GitHub/GitHubService.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/RowText.h"
#include "UI/DesignSystem/SymbolPixmap.h"
#include "UI/GitHub/PullRequestStateStyle.h"
#include "UI/Sheets/SheetStyle.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace {

constexpr int rowHeight = 34;
constexpr int horizontalInset = 12;

}  // namespace

CheckRunListView::CheckRunListView(QWidget* parent) : QWidget(parent), m_spin(new QTimer(this)) {
    setObjectName("checkRunList");
    // Without tracking, move events arrive only while a button is held, and the cursor would not
    // change on hover.
    setMouseTracking(true);
    m_spin->setInterval(80);
    connect(m_spin, &QTimer::timeout, this, [this] {
        // Twelve ticks of 30 degrees at 80 ms make one turn in about a second; the remainder keeps
        // the angle between 0 and 330.
        m_angle = (m_angle + 30) % 360;
        update();
    });
}

void CheckRunListView::setRuns(const QList<GitHubCheckRun>& runs) {
    m_runs = runs;
    // An empty list has no running check, so it stops the timer too and the widget does not
    // repaint for nothing.
    const bool anyRunning = std::any_of(runs.cbegin(), runs.cend(), [](const auto& run) { return !run.conclusion; });
    anyRunning ? m_spin->start() : m_spin->stop();
    // The size hint grows with the number of runs, and a layout asks for it again only when told.
    updateGeometry();
    update();
}

// A conclusion of "timed_out" reads "Timed Out"; a run without one falls back to its status, so
// "in_progress" reads "In Progress".
QString CheckRunListView::statusText(const GitHubCheckRun& run) {
    QString text = run.conclusion.value_or(run.status);
    text.replace(u'_', u' ');
    return PullRequestStateStyle::capitalised(text);
}

CheckRunListView::Icon CheckRunListView::icon(const GitHubCheckRun& run) {
    // Must come first, because the comparisons below dereference the conclusion.
    if (!run.conclusion) return Icon::running;
    if (*run.conclusion == u"success") return Icon::success;
    if (*run.conclusion == u"failure" || *run.conclusion == u"timed_out" || *run.conclusion == u"cancelled")
        return Icon::failure;
    return Icon::neutral;
}

QSize CheckRunListView::sizeHint() const { return {320, int(m_runs.size()) * rowHeight}; }

QRect CheckRunListView::rowRect(int row) const { return {0, row * rowHeight, width(), rowHeight}; }

// QRect::right() is the last pixel inside the rectangle. In a widget 320 wide, row 0 ends at 319,
// so the icon starts at x 293 and y 10.
QRect CheckRunListView::linkRect(int row) const {
    const QRect rect = rowRect(row);
    return {rect.right() - horizontalInset - 14, rect.top() + (rowHeight - 14) / 2, 14, 14};
}

// Gives the row whose link lies under the position, or -1. The icon's 14 pixels are widened by 4
// on each side to a 22 pixel target, which still fits in a 34 pixel row, so the targets of
// neighbouring rows cannot overlap.
int CheckRunListView::linkAt(const QPoint& position) const {
    for (int row = 0; row < m_runs.size(); ++row) {
        const auto& link = m_runs[row].htmlURL;
        if (link && GitHubService::isOpenableLink(*link) && linkRect(row).adjusted(-4, -4, 4, 4).contains(position))
            return row;
    }
    return -1;
}

void CheckRunListView::mouseMoveEvent(QMouseEvent* event) {
    setCursor(linkAt(event->position().toPoint()) >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void CheckRunListView::mousePressEvent(QMouseEvent* event) {
    const int row = linkAt(event->position().toPoint());
    // The dereference holds because linkAt() returns only rows that have a link.
    if (row >= 0) emit linkActivated(*m_runs[row].htmlURL);
}

void CheckRunListView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& palette = this->palette();
    QPainterPath background;
    background.addRoundedRect(QRectF(rect()), 10, 10);
    painter.fillPath(background, palette.color(QPalette::Base));
    const qreal dpr = devicePixelRatioF();
    for (int row = 0; row < m_runs.size(); ++row) {
        const GitHubCheckRun& run = m_runs[row];
        const QRect rect = rowRect(row).adjusted(horizontalInset, 0, -horizontalInset, 0);
        const int iconTop = rect.top() + (rowHeight - 14) / 2;
        switch (icon(run)) {
        case Icon::running: {
            painter.setPen(QPen(ForegroundStyle::secondary(palette), 1.6, Qt::SolidLine, Qt::RoundCap));
            // Qt counts arc angles in sixteenths of a degree, counterclockwise, so the negated
            // angle turns the three-quarter ring clockwise. The inset keeps the pen's width inside
            // the 14 pixel icon box.
            painter.drawArc(QRectF(rect.left() + 1.5, iconTop + 1.5, 11, 11), -m_angle * 16, 270 * 16);
            break;
        }
        case Icon::success:
            painter.drawPixmap(rect.left(), iconTop, symbolPixmap(u"checkmark.circle.fill", QSizeF(14, 14), QColor(0x28, 0xa7, 0x45), dpr));
            break;
        case Icon::failure:
            painter.drawPixmap(rect.left(), iconTop, symbolPixmap(u"xmark.circle.fill", QSizeF(14, 14), QColor(0xe5, 0x3e, 0x3e), dpr));
            break;
        case Icon::neutral:
            painter.drawPixmap(rect.left(), iconTop,
                               symbolPixmap(u"minus.circle.fill", QSizeF(14, 14), ForegroundStyle::secondary(palette), dpr));
            break;
        }
        const bool hasLink = run.htmlURL && GitHubService::isOpenableLink(*run.htmlURL);
        // Room for the link icon and its gap; without a link the status text moves out to the
        // right edge.
        const int trailing = hasLink ? 14 + 8 : 0;
        const QFont statusFont = DesignFonts::system(11);
        const QString status = statusText(run);
        const int statusWidth = QFontMetrics(statusFont).horizontalAdvance(status);
        painter.setFont(statusFont);
        painter.setPen(ForegroundStyle::secondary(palette));
        painter.drawText(QRect(rect.right() - trailing - statusWidth, rect.top(), statusWidth, rowHeight),
                         Qt::AlignVCenter | Qt::AlignRight, status);
        const QFont nameFont = DesignFonts::system(12, QFont::Medium);
        painter.setFont(nameFont);
        painter.setPen(ForegroundStyle::primary(palette));
        const int nameLeft = rect.left() + 14 + 8;
        // The status is measured first and the name gets what is left. At a width of 320 with a
        // link and a 60 pixel status, that is 307 - 22 - 60 - 8 - 34 = 183 pixels, and a longer
        // name is elided.
        const int nameWidth = rect.right() - trailing - statusWidth - 8 - nameLeft;
        painter.drawText(QRect(nameLeft, rect.top(), nameWidth, rowHeight), Qt::AlignVCenter | Qt::AlignLeft,
                         RowText::elided(run.name, QFontMetrics(nameFont), Qt::ElideRight, nameWidth));
        if (hasLink)
            painter.drawPixmap(linkRect(row).topLeft(),
                               symbolPixmap(u"arrow.up.right.square", QSizeF(14, 14), ForegroundStyle::secondary(palette), dpr));
        // Separators go between rows, so the last row has none.
        if (row + 1 < m_runs.size()) {
            painter.setPen(QPen(SheetStyle::separator(palette, 0.6), 1));
            painter.drawLine(QPoint(horizontalInset, rowRect(row).bottom()), QPoint(width() - horizontalInset, rowRect(row).bottom()));
        }
    }
}
