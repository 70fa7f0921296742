#include "UI/Toast/ToastOverlayView.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/SpringAnimation.h"
#include "UI/DesignSystem/SymbolPixmap.h"
#include "UI/DesignSystem/WrappedLines.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTabBar>

#include <algorithm>
#include <cmath>

namespace {

constexpr int topMargin = 10;  // between the window content's top edge and the pill
constexpr int horizontalPadding = 13;
constexpr int verticalPadding = 7;
constexpr int itemSpacing = 7;
constexpr qreal symbolSide = 13;       // a symbol set in a 12-point font
constexpr int maximumPillWidth = 560;  // long git messages wrap instead of spanning a wide window
constexpr int windowSideMargin = 20;
// A toast rests where it covers no control the user may be about to press: the first place that clears
// every control by this much, looking down the window in steps of `placeStep`.
constexpr int controlClearance = 4;
constexpr int placeStep = 6;
// The pill's shadow: black at 0.14, blurred over 10 points, 4 points down; the margins leave it room.
constexpr qreal shadowOpacity = 0.14;
constexpr int shadowBlur = 10;
constexpr int shadowOffset = 4;
constexpr QMargins shadowMargins(shadowBlur, shadowBlur - shadowOffset, shadowBlur, shadowBlur + shadowOffset);
// A toast arrives along the store's spring and leaves along its ease-out of a quarter of a second.
constexpr double slideOutSeconds = 0.25;
constexpr double presenceTolerance = 0.002;

// The capsule behind the toast's row: a nearly opaque fill of the window colour standing in for the
// desktop's blurred material, and a faint outline in the primary colour. A pill of one line is a capsule;
// a taller one keeps the round ends of one line as its corners, so its text never reaches past the curve.
class ToastPill final : public QWidget {
public:
    using QWidget::QWidget;

    void setLineHeight(int lineHeight) { m_lineHeight = lineHeight; }
    // The corner radius of a pill (or of its shadow's layer) `height` high.
    qreal radius(qreal height) const { return std::min(height, qreal(m_lineHeight + 2 * verticalPadding)) / 2; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF bounds = QRectF(rect()).adjusted(0.375, 0.375, -0.375, -0.375);  // stroke inside the edge
        const qreal corner = radius(bounds.height());
        painter.setPen(QPen(KelvoTheme::withOpacity(ForegroundStyle::primary(palette()), 0.1), 0.75));
        painter.setBrush(KelvoTheme::withOpacity(palette().color(QPalette::Window), 0.94));
        painter.drawRoundedRect(bounds, corner, corner);
    }

private:
    int m_lineHeight = 0;
};

} // namespace

ToastOverlayView::ToastOverlayView(WorkspaceStore& store, QWidget* parent) : QWidget(parent), m_store(store) {
    Q_ASSERT(parent);
    setObjectName(QStringLiteral("toastOverlay"));
    setAttribute(Qt::WA_TransparentForMouseEvents);

    m_pill = new ToastPill(this);
    m_pill->setObjectName(QStringLiteral("toastPill"));

    m_title = new QLabel(m_pill);
    m_title->setObjectName(QStringLiteral("toastTitle"));
    m_title->setTextFormat(Qt::PlainText);  // shown verbatim, whatever git wrote
    m_title->setFont(DesignFonts::system(12, QFont::Medium));
    m_symbol = new QLabel(m_pill);
    m_symbol->setObjectName(QStringLiteral("toastSymbol"));
    m_symbol->setAlignment(Qt::AlignCenter);

    auto* row = new QHBoxLayout(m_pill);
    row->setContentsMargins(horizontalPadding, verticalPadding, horizontalPadding, verticalPadding);
    row->setSpacing(itemSpacing);
    // The symbol beside the first line, however many follow.
    row->addWidget(m_symbol, 0, Qt::AlignTop);
    row->addWidget(m_title, 0, Qt::AlignTop);

    m_opacity = new QGraphicsOpacityEffect(this);
    setGraphicsEffect(m_opacity);

    m_presence = new SpringAnimation(Springs::toast, presenceTolerance, this);
    connect(m_presence, &SpringAnimation::valueChanged, this, [this] { place(); });
    connect(m_presence, &SpringAnimation::settled, this, [this] {
        if (m_presented) return;
        hide();
        m_shown.reset();
    });

    parent->installEventFilter(this);
    connect(&store, &WorkspaceStore::toastChanged, this, &ToastOverlayView::followStore);
    hide();
    followStore();
}

void ToastOverlayView::followStore() {
    const auto& toast = m_store.toast();
    if (toast) {
        showContent(*toast);
        show();
        raise();
        if (!m_presented) {
            // From wherever it is now: a toast that comes back while the last one slides away turns round.
            m_presented = true;
            m_presence->setTarget(1);
        }
        place();
    } else if (m_presented) {
        m_presented = false;
        m_presence->easeOutTo(0, slideOutSeconds);
    }
}

void ToastOverlayView::showContent(const ToastMessage& toast) {
    m_shown = toast;
    const QColor tint = toast.isError ? KelvoTheme::coralSignal() : KelvoTheme::aquamarine();
    m_symbol->setPixmap(symbolPixmap(toast.symbol, QSizeF(symbolSide, symbolSide), tint, devicePixelRatioF()));
    layoutPill();
}

void ToastOverlayView::layoutPill() {
    if (!m_shown) return;
    const int available = parentWidget()->width() - 2 * windowSideMargin;
    const int pillWidth = qMax(120, qMin(maximumPillWidth, available));
    const int titleWidth = pillWidth - 2 * horizontalPadding - itemSpacing - qRound(symbolSide);
    // The whole text, git's lines kept and wrapped; only a window too short for it cuts it, at the lines
    // that fit between the pill's resting place and as far from the bottom edge.
    const int lineHeight = m_title->fontMetrics().lineSpacing();
    m_symbol->setFixedHeight(lineHeight);
    static_cast<ToastPill*>(m_pill)->setLineHeight(lineHeight);
    const int roomForLines = parentWidget()->height() - 2 * topMargin - 2 * verticalPadding;
    const int lineLimit = qMax(1, roomForLines / lineHeight);
    m_title->setText(
        wrappedLines(m_shown->title.trimmed(), m_title->font(), titleWidth, lineLimit, LineBreaks::kept).join(u'\n'));
    m_pill->adjustSize();
    resize(m_pill->size().grownBy(shadowMargins));
    m_pill->move(shadowMargins.left(), shadowMargins.top());
    m_restingPillPlace = restingPillPlace();
    place();
}

QPoint ToastOverlayView::restingPillPlace() const {
    const QWidget& window = *parentWidget();
    QList<QRect> controls;
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        if (widget == this || isAncestorOf(widget) || !isControl(*widget) || !widget->isVisible() ||
            !widget->isEnabled())
            continue;
        // Only the part in sight: a control scrolled out of its view is not under the pill.
        const QRect shown = widget->visibleRegion().boundingRect();
        if (!shown.isEmpty()) controls << shown.translated(widget->mapTo(&window, QPoint(0, 0)));
    }
    const QSize pill = m_pill->size();
    const int centre = (window.width() - pill.width()) / 2;
    const QList<int> lefts{centre, window.width() - windowSideMargin - pill.width(), windowSideMargin};
    const auto coversNone = [&](const QRect& place) {
        const QRect reach = place.adjusted(-controlClearance, -controlClearance, controlClearance, controlClearance);
        return std::none_of(controls.begin(), controls.end(),
                            [&](const QRect& control) { return control.intersects(reach); });
    };
    for (int top = topMargin; top + pill.height() + topMargin <= window.height(); top += placeStep) {
        for (const int left : lefts) {
            if (coversNone(QRect(QPoint(left, top), pill))) return {left, top};
        }
    }
    return {centre, topMargin};
}

bool ToastOverlayView::isControl(const QWidget& widget) {
    return qobject_cast<const QAbstractButton*>(&widget) || qobject_cast<const QComboBox*>(&widget) ||
           qobject_cast<const QLineEdit*>(&widget) || qobject_cast<const QAbstractSpinBox*>(&widget) ||
           qobject_cast<const QAbstractSlider*>(&widget) || qobject_cast<const QTabBar*>(&widget);
}

void ToastOverlayView::place() {
    const qreal progress = m_presence->value();
    const QPoint resting = m_restingPillPlace - QPoint(shadowMargins.left(), shadowMargins.top());
    // At 0 the pill's bottom edge is as far above its place as its place lies below the top margin's edge:
    // at the window's top edge when it rests at the top.
    const int travel = topMargin + m_pill->height();
    move(resting.x(), qRound(resting.y() - travel * (1 - progress)));
    m_opacity->setOpacity(qBound(0.0, progress, 1.0));
}

void ToastOverlayView::paintEvent(QPaintEvent*) {
    // A blur stood in for by capsules growing outwards, each adding a little darkness: dense under the
    // pill's edge, fading to nothing `shadowBlur` points beyond it. (A second graphics effect under the
    // overlay's fade would have to be nested, which Qt cannot paint.)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF pill = QRectF(m_pill->geometry()).translated(0, shadowOffset);
    const qreal corner = static_cast<const ToastPill*>(m_pill)->radius(pill.height());
    constexpr int layers = shadowBlur + shadowBlur / 2;
    const qreal layerOpacity = 1 - std::pow(1 - shadowOpacity, 1.0 / (layers * 0.6));
    painter.setBrush(QColor::fromRgbF(0, 0, 0, layerOpacity));
    for (int layer = 0; layer < layers; ++layer) {
        const qreal grow = shadowBlur - layer;  // from `shadowBlur` outside the edge to half of it inside
        const QRectF rect = pill.adjusted(-grow, -grow, grow, grow);
        if (rect.height() <= 0) break;
        const qreal layerCorner = qBound(0.0, corner + grow, rect.height() / 2);
        painter.drawRoundedRect(rect, layerCorner, layerCorner);
    }
}

bool ToastOverlayView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize)
            layoutPill();
        else if (event->type() == QEvent::ChildAdded && isVisible())
            raise();  // stay over views added after the overlay
    }
    return QWidget::eventFilter(watched, event);
}

void ToastOverlayView::changeEvent(QEvent* event) {
    // A new palette (light or dark) or screen: the outline and fill repaint by themselves, the title's font
    // metrics and the tinted symbol are redone.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) {
        if (m_shown) showContent(*m_shown);
    }
    QWidget::changeEvent(event);
}
