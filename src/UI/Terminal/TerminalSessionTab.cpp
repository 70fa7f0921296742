/*
 * Draws one terminal session's tab and turns the mouse into signals: a left click emits
 * selected(), and the close button's click is passed on as closeRequested(). The tab keeps no copy
 * of the title, directory or running state; sizing and painting read them from the session.
 * Changes to the session, the active flag or the close button therefore run through
 * followSession(), which renews tooltip, size, button place and picture together. sizeHint() and
 * paintEvent() lay out the same row from the same constants, so a change to one needs the other.
 */
#include "UI/Terminal/TerminalSessionTab.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/RowText.h"
#include "UI/Support/PlainToolTip.h"
#include "UI/TabStrip/StripButton.h"
#include "UI/Terminal/KelvoTerminalSession.h"

#include <QFontMetricsF>

#include <algorithm>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr qreal horizontalPadding = 8;
constexpr qreal verticalPadding = 3;
constexpr qreal spacing = 5;
constexpr qreal dotSize = 6;
constexpr int closeSize = 12;
constexpr qreal maximumTitleWidth = 180;  // a program may set a title of any length

}  // namespace

TerminalSessionTab::TerminalSessionTab(KelvoTerminalSession& session, QWidget* parent)
    : QWidget(parent), m_session(session), m_close(new StripButton(this)) {
    setObjectName("terminalSessionTab");
    setCursor(Qt::PointingHandCursor);
    m_close->setObjectName("closeSessionButton");
    m_close->setToolTip(QStringLiteral("Close Terminal Tab"));
    m_close->setLook({.parts = {{.isSymbol = true,
                                 .value = QStringLiteral("xmark"),
                                 .font = DesignFonts::system(8.5, QFont::Bold),
                                 .tone = StripButton::Tone::secondary}},
                      .fixedSize = QSize(closeSize, closeSize)});
    m_close->hide();
    connect(m_close, &StripButton::clicked, this, &TerminalSessionTab::closeRequested);
    // The braced list deduces one member pointer type, so a signal added here must have the same
    // signature as the others.
    for (const auto signal : {&KelvoTerminalSession::titleChanged, &KelvoTerminalSession::isRunningChanged,
                              &KelvoTerminalSession::currentDirectoryChanged})
        connect(&m_session, signal, this, &TerminalSessionTab::followSession);
    followSession();
}

void TerminalSessionTab::setActive(bool active) {
    if (m_isActive == active) return;
    m_isActive = active;
    followSession();
}

void TerminalSessionTab::setClosable(bool closable) {
    // isVisibleTo() tells whether the button would show once the tab does, so the comparison also
    // holds while the tab itself is still hidden; isVisible() would be false then.
    if (m_close->isVisibleTo(this) == closable) return;
    m_close->setVisible(closable);
    followSession();
}

void TerminalSessionTab::followSession() {
    setToolTip(plainToolTip(m_session.currentDirectory()));
    updateGeometry();
    const QSize size = sizeHint();
    // Placed from the hint, not from the current size: updateGeometry() only requests a new
    // layout, so the widget may still have its old width here.
    m_close->move(int(size.width() - horizontalPadding - closeSize), (size.height() - closeSize) / 2);
    update();
}

QFont TerminalSessionTab::titleFont() const {
    return DesignFonts::system(11, m_isActive ? QFont::DemiBold : QFont::Normal);
}

QSize TerminalSessionTab::sizeHint() const {
    const QFontMetricsF metrics(titleFont());
    qreal width = horizontalPadding * 2 + dotSize + spacing +
                  std::min(maximumTitleWidth, metrics.horizontalAdvance(m_session.title()));
    if (m_close->isVisibleTo(this)) width += spacing + closeSize;
    // A title 100 wide gives 8 * 2 + 6 + 5 + 100 = 127, or 144 with the close button. toSize()
    // rounds to the nearest pixel, and the extra pixel keeps a width that was rounded down from
    // eliding a title that should fit.
    return QSizeF(width, metrics.height() + verticalPadding * 2).toSize() + QSize(1, 1);
}

void TerminalSessionTab::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor fill = m_isActive ? KelvoTheme::withOpacity(StandardColors::accent(palette()), 0.18)
                                   : KelvoTheme::withOpacity(ForegroundStyle::primary(palette()), 0.05);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()), 5, 5);

    const qreal centreY = height() / 2.0;
    painter.setBrush(m_session.isRunning() ? KelvoTheme::aquamarine() : ForegroundStyle::secondary(palette()));
    painter.drawEllipse(QRectF(horizontalPadding, centreY - dotSize / 2, dotSize, dotSize));

    painter.setFont(titleFont());
    painter.setPen(ForegroundStyle::primary(palette()));
    const qreal textLeft = horizontalPadding + dotSize + spacing;
    const qreal textRight = m_close->isVisibleTo(this) ? m_close->x() - spacing : width() - horizontalPadding;
    const QString title = RowText::elided(m_session.title(), QFontMetricsF(titleFont()), Qt::ElideRight, textRight - textLeft);
    painter.drawText(QRectF(textLeft, 0, textRight - textLeft, height()), Qt::AlignVCenter | Qt::TextSingleLine, title);
}

void TerminalSessionTab::mouseReleaseEvent(QMouseEvent* event) {
    // Qt sends the release to the widget that was pressed even if the pointer has left it, so the
    // bounds check lets the user cancel by dragging away.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit selected();
}
