#include "UI/DesignSystem/SpringReveal.h"

#include "UI/DesignSystem/Spring.h"
#include "UI/DesignSystem/SpringAnimation.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr double presenceTolerance = 0.001;
constexpr double heightTolerance = 0.5;  // pixels

// The window colour over what lies under it, at the opacity the panel still lacks.
class Veil final : public QWidget {
public:
    explicit Veil(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

    void setCover(double cover) {
        if (cover == m_cover) return;
        m_cover = cover;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QColor colour = palette().color(QPalette::Window);
        colour.setAlphaF(float(m_cover));
        QPainter(this).fillRect(rect(), colour);
    }

private:
    double m_cover = 0;
};

}  // namespace

SpringReveal::SpringReveal(const Spring& spring, HeightChanges heightChanges, QWidget* parent)
    : QWidget(parent),
      m_heightChanges(heightChanges),
      m_veil(new Veil(this)),
      m_presence(new SpringAnimation(spring, presenceTolerance, this)),
      m_height(new SpringAnimation(spring, heightTolerance, this)) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(0);
    m_veil->hide();
    connect(m_presence, &SpringAnimation::valueChanged, this, &SpringReveal::place);
    connect(m_height, &SpringAnimation::valueChanged, this, &SpringReveal::place);
    connect(m_presence, &SpringAnimation::settled, this, [this] {
        if (m_presented) return;
        place();
        emit concealed();
    });
}

void SpringReveal::setContent(QWidget* content) {
    if (content == m_content) return;
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();  // it may be handling the event that replaced it
    }
    m_content = content;
    if (m_content) {
        m_content->setParent(this);
        m_height->setTarget(contentHeight(), /*animated*/ false);
    }
    place();
}

void SpringReveal::setPresented(bool presented) {
    m_presented = presented;
    if (presented) followContentHeight();
    m_presence->setTarget(presented ? 1 : 0, isOnScreen());
    place();
}

void SpringReveal::concealEasingOut(double seconds) {
    m_presented = false;
    m_presence->easeOutTo(0, isOnScreen() ? seconds : 0);
    place();
}

double SpringReveal::presence() const { return m_presence->value(); }

bool SpringReveal::isOnScreen() const { return parentWidget() && parentWidget()->isVisible(); }

int SpringReveal::contentHeight() const {
    if (!m_content) return 0;
    const int natural = m_content->hasHeightForWidth() ? m_content->heightForWidth(width())
                                                       : m_content->sizeHint().height();
    return std::clamp(natural, m_content->minimumHeight(), m_content->maximumHeight());
}

void SpringReveal::followContentHeight() {
    if (!m_content) return;
    const bool animated = m_heightChanges == HeightChanges::animated && m_presence->value() > 0 && isOnScreen();
    m_height->setTarget(contentHeight(), animated);
}

bool SpringReveal::event(QEvent* event) {
    // The panel asks for another height: it changed what it shows, or was resized by hand.
    if (event->type() == QEvent::LayoutRequest) {
        followContentHeight();
        place();
    }
    return QWidget::event(event);
}

void SpringReveal::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

void SpringReveal::place() {
    if (!m_content) {
        m_veil->hide();
        setFixedHeight(0);
        return;
    }
    // An overshoot would open a gap under the panel: the place stops at the panel's height, the fade at
    // opaque. A panel on its way to a smaller height keeps the taller one meanwhile, so no gap opens either.
    const double presence = std::clamp(m_presence->value(), 0.0, 1.0);
    const double panelHeight = std::max(0.0, m_height->value());
    setFixedHeight(int(std::lround(presence * panelHeight)));
    m_content->setGeometry(0, 0, width(), std::max(contentHeight(), int(std::ceil(panelHeight))));
    m_content->setVisible(m_presented || presence > 0);
    static_cast<Veil*>(m_veil)->setCover(1 - presence);
    m_veil->setGeometry(rect());
    m_veil->setVisible(presence < 1 && m_content->isVisible());
    m_veil->raise();
}
