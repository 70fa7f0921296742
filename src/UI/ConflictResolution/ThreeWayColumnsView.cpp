/*
 * Stacks a fixed title bar over a scroll area, with a minimap rail beside it that does not scroll.
 * The session drives it through signals: a change lays out the canvas again and repaints the
 * titles, and a scroll request starts a spring whose value is written to the vertical scroll bar.
 * The bar reports back to the spring, so the two have to agree on who moved it; the handlers below
 * settle that by comparing rounded values.
 */
#include "UI/ConflictResolution/ThreeWayColumnsView.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "UI/ConflictResolution/ConflictMinimapRail.h"
#include "UI/ConflictResolution/ConflictResolverSession.h"
#include "UI/ConflictResolution/MergeFlowRibbon.h"
#include "UI/ConflictResolution/ThreeWayConflictCanvas.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/RowText.h"
#include "UI/DesignSystem/SpringAnimation.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The titles of the three columns, lined up with the rows below: ours, the merged result and theirs, each
// with a dot of its colour and a subtitle.
class ColumnTitles final : public QWidget {
public:
    explicit ColumnTitles(ConflictResolverSession& session, QWidget* parent) : QWidget(parent), m_session(session) {
        setObjectName(QStringLiteral("threeWayColumnTitles"));
        setFixedHeight(30);
        setAutoFillBackground(true);
        // Two signals are needed: the labels come from the blocks, while the middle title depends
        // on whether the output still holds markers.
        connect(&m_session, &ConflictResolverSession::changed, this, qOverload<>(&QWidget::update));
        connect(&m_session, &ConflictResolverSession::outputChanged, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The first block's labels stand for the whole file. Without any block the pointer is null
        // and the fixed names below are used.
        const ConflictBlock* first = m_session.conflictBlock(0);
        const bool markers = m_session.hasUnresolvedMarkers();
        // The same column function as the canvas is used, on the width left of the rail, because
        // the title bar spans the rail too while the rows do not.
        const auto cells = ThreeWayConflictCanvas::columns(0, width() - ConflictMinimapRail::railWidth, 0, height());
        paintTitle(painter, cells.ours, QStringLiteral("Current (Ours \u00B7 :2)"),
                   first ? first->oursLabel : QStringLiteral("HEAD"), KelvoTheme::cobalt());
        paintTitle(painter, cells.merged, QStringLiteral("Merged Result"),
                   markers ? QStringLiteral("Unresolved conflicts remain") : QStringLiteral("Clean \u2014 ready to stage"),
                   markers ? KelvoTheme::coralSignal() : KelvoTheme::aquamarine());
        paintTitle(painter, cells.theirs, QStringLiteral("Incoming (Theirs \u00B7 :3)"),
                   first ? first->theirsLabel : QStringLiteral("MERGE_HEAD"),
                   StandardColors::color(StandardColors::Name::purple));
        painter.fillRect(QRectF(0, height() - 1, width(), 1), KelvoTheme::withOpacity(ForegroundStyle::primary(palette()), 0.12));
    }

private:
    // Lays out dot, title and subtitle from left to right. The dot starts 12 in and is 7 wide, and
    // the title starts at 25, which leaves a gap of 6 between them.
    void paintTitle(QPainter& painter, const QRectF& cell, const QString& title, const QString& subtitle, const QColor& color) {
        qreal x = cell.left() + 12;
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(QRectF(x, cell.center().y() - 3.5, 7, 7));
        x += 13;
        const QFont titleFont = DesignFonts::system(11.5, QFont::DemiBold);
        painter.setFont(titleFont);
        painter.setPen(ForegroundStyle::primary(palette()));
        painter.drawText(QRectF(x, cell.top(), cell.right() - x, cell.height()), Qt::AlignVCenter | Qt::AlignLeft, title);
        x += QFontMetricsF(titleFont).horizontalAdvance(title) + 6;
        const QFont subtitleFont = DesignFonts::monospaced(10.5);
        painter.setFont(subtitleFont);
        painter.setPen(ForegroundStyle::secondary(palette()));
        // A long title in a narrow cell can use up the width, so the rest is held at 0 or more
        // before the subtitle is cut to fit it.
        const QRectF rest(x, cell.top(), std::max(0.0, cell.right() - x - 6), cell.height());
        painter.drawText(rest, Qt::AlignVCenter | Qt::AlignLeft,
                         RowText::elided(subtitle, QFontMetricsF(subtitleFont), Qt::ElideMiddle, rest.width()));
    }

    ConflictResolverSession& m_session;
};

}  // namespace

ThreeWayColumnsView::ThreeWayColumnsView(ConflictResolverSession& session, QWidget* parent)
    : QWidget(parent), m_session(session) {
    setObjectName(QStringLiteral("threeWayColumnsView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new ColumnTitles(session, this));

    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setObjectName(QStringLiteral("threeWayScrollArea"));
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    // The canvas takes the viewport's width, so its columns follow the window and no horizontal
    // bar is needed.
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setBackgroundRole(QPalette::Base);
    m_canvas = new ThreeWayConflictCanvas(session);
    // The canvas was created without a parent; the scroll area takes ownership of it here.
    m_scrollArea->setWidget(m_canvas);
    body->addWidget(m_scrollArea, 1);
    body->addWidget(new ConflictMinimapRail(session, this));
    column->addLayout(body, 1);

    connect(&m_session, &ConflictResolverSession::changed, m_canvas, &ThreeWayConflictCanvas::relayout);
    connect(&m_session, &ConflictResolverSession::scrollRequested, this, &ThreeWayColumnsView::scrollTo);

    // A jump glides along its spring; the user's own scrolling takes over from wherever it stands.
    constexpr double scrollTolerance = 0.5;  // pixels
    m_scrollMotion = new SpringAnimation(Springs::scrollToTarget, scrollTolerance, this);
    QScrollBar* bar = m_scrollArea->verticalScrollBar();
    // The bar holds whole pixels while the spring moves in fractions, so each value is rounded.
    connect(m_scrollMotion, &SpringAnimation::valueChanged, bar, [bar](double value) { bar->setValue(int(std::lround(value))); });
    // This also runs for the spring's own writes. At 240.6 the spring sets the bar to 241, which
    // equals its rounded value, and nothing happens. If the user scrolls to 300 meanwhile, the
    // values differ, and the spring is set to 300 without animation, so it does not pull the view
    // back.
    connect(bar, &QAbstractSlider::valueChanged, m_scrollMotion, [this](int value) {
        if (m_scrollMotion->isMoving() && value != std::lround(m_scrollMotion->value())) m_scrollMotion->setTarget(value, false);
    });
}

// Does nothing when the canvas has no row for the block.
void ThreeWayColumnsView::scrollTo(const QUuid& blockID) {
    const auto row = m_canvas->rowRect(blockID);
    if (!row) return;
    QScrollBar* bar = m_scrollArea->verticalScrollBar();
    // A row centred at 900 in a 600 high viewport gives 600; one centred at 200 gives -100, held
    // at the bar's minimum. The bar would refuse a value outside its range, and the difference
    // from the spring would then look like the user's scrolling.
    const int target = std::clamp(int(row->center().y() - m_scrollArea->viewport()->height() / 2.0), bar->minimum(), bar->maximum());
    // While the spring rests, the bar's changes are not passed to it, so it may still hold the end
    // of the last jump. During a jump this step is skipped, and the new target takes over from the
    // current motion.
    if (!m_scrollMotion->isMoving()) m_scrollMotion->setTarget(bar->value(), false);  // from where the user left it
    // Animated only while the view is visible; a hidden one is set to the target directly.
    m_scrollMotion->setTarget(target, isVisible());
}
