#include "UI/About/KelvoAboutView.h"

#include <QEvent>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include "Core/Models/KelvoBrandInfo.h"
#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/BuildInfo.h"
#include "UI/About/ReleaseChannelBadge.h"
#include "UI/About/WebsiteLinkButton.h"
#include "UI/DesignSystem/BrandMark.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"

namespace {

constexpr int iconSide = 88;

// The application icon, clipped to its rounded square and edged with a faint light line that keeps it
// apart from a dark window.
QPixmap iconPixmap(qreal devicePixelRatio) {
    // Rounded up to whole device pixels, so the picture never has fewer than the screen shows: at
    // a ratio of 1.25 it is 110 pixels wide, at 1.1 it is 97 for 96.8.
    const int pixels = int(std::ceil(iconSide * devicePixelRatio));
    QPixmap pixmap(pixels, pixels);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // From here on everything is drawn in units of the 88-point square, whatever the pixel count.
    painter.scale(devicePixelRatio, devicePixelRatio);

    const QRectF square(0, 0, iconSide, iconSide);
    const qreal radius = 20;
    QPainterPath clip;
    clip.addRoundedRect(square, radius, radius);
    painter.setClipPath(clip);
    painter.drawImage(square, BrandMark::applicationIconImage(pixels));
    // The outline is drawn without the clip. It is inset by half its width, 0.375, so the whole
    // stroke falls inside the square, and its radius shrinks by as much, to 19.625, to stay
    // parallel to the clipped corner.
    painter.setClipping(false);

    const qreal lineWidth = 0.75;
    const qreal inset = lineWidth / 2;
    painter.setPen(QPen(KelvoTheme::withOpacity(Qt::white, 0.16), lineWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(square.adjusted(inset, inset, -inset, -inset), radius - inset, radius - inset);
    painter.end();

    // Set only after painting: a painter on a pixmap that already carries the ratio scales by it
    // itself, and the scale above would then apply twice.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

QLabel* plainLabel(const QString& text, const QString& objectName, const QFont& font, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    // Without this the label guesses the format, and text that looks like markup would be rendered
    // as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

KelvoAboutView::KelvoAboutView(QWidget* parent) : QWidget(parent) {
    setObjectName("aboutView");
    setFixedSize(fixedViewSize);

    auto* icon = new QLabel(this);
    icon->setObjectName("aboutIcon");
    icon->setPixmap(iconPixmap(devicePixelRatioF()));
    icon->setFixedSize(iconSide, iconSide);
    // The label takes ownership of the effect. The blur is drawn beyond the label's 88 points, but
    // the layout does not count it.
    auto* shadow = new QGraphicsDropShadowEffect(icon);
    shadow->setColor(KelvoTheme::withOpacity(Qt::black, 0.28));
    shadow->setBlurRadius(24);
    shadow->setOffset(0, 6);
    icon->setGraphicsEffect(shadow);

    auto* name = plainLabel(KelvoBrandInfo::appName.toString(), "aboutAppName", DesignFonts::system(22, QFont::Bold), this);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(7);
    // The equal stretches on both sides keep the name and badge centred as one group.
    titleRow->addStretch();
    titleRow->addWidget(name, 0, Qt::AlignVCenter);
    titleRow->addWidget(new ReleaseChannelBadge(KelvoBrandInfo::releaseChannel.toString(), this), 0, Qt::AlignVCenter);
    titleRow->addStretch();

    m_version = plainLabel(versionString(BuildInfo::shortVersion(), BuildInfo::buildNumber()), "aboutVersion",
                           DesignFonts::monospaced(12), this);
    auto* titleBlock = new QVBoxLayout;
    titleBlock->setSpacing(5);
    titleBlock->addLayout(titleRow);
    titleBlock->addWidget(m_version);

    m_divider = new QFrame(this);
    m_divider->setObjectName("aboutDivider");
    m_divider->setFrameShape(QFrame::HLine);
    m_divider->setFrameShadow(QFrame::Plain);
    m_divider->setFixedHeight(1);
    auto* dividerRow = new QHBoxLayout;
    // These margins add to the stack's 28 on each side, so the line is 340 - 56 - 40 = 244 wide.
    dividerRow->setContentsMargins(20, 0, 20, 0);
    dividerRow->addWidget(m_divider);

    // Kept at its full width: the line is never wrapped or cut.
    m_copyright = plainLabel(KelvoBrandInfo::copyright.toString(), "aboutCopyright", DesignFonts::system(11), this);
    m_copyright->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(28, 22, 28, 22);
    stack->setSpacing(14);
    // This stretch and the one at the end share the spare height equally; the fixed 10 below it
    // sets the content a little under the exact middle.
    stack->addStretch();
    stack->addSpacing(10);
    stack->addWidget(icon, 0, Qt::AlignHCenter);
    stack->addLayout(titleBlock);
    const QString website = KelvoBrandInfo::websiteURLString.toString();
    // For an address that fails the check no button is created, and the divider follows the title
    // block directly.
    if (isWebsiteAddress(website)) stack->addWidget(new WebsiteLinkButton(website, this), 0, Qt::AlignHCenter);
    stack->addLayout(dividerRow);
    stack->addWidget(m_copyright, 0, Qt::AlignHCenter);
    stack->addStretch();

    applyColors();
}

QString KelvoAboutView::versionString(const QString& shortVersion, const QString& buildNumber) {
    return "Version " + shortVersion + "-beta (" + buildNumber + ")";
}

bool KelvoAboutView::isWebsiteAddress(const QString& address) {
    // A bare name without a scheme parses, but as a relative URL, and is refused; a mailto address
    // has a scheme but no host, and is refused too.
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() && !url.isRelative() && !url.host().isEmpty();
}

void KelvoAboutView::changeEvent(QEvent* event) {
    // The new palettes go to the children, not to this view, so this does not trigger itself
    // again.
    if (event->type() == QEvent::PaletteChange) applyColors();
    QWidget::changeEvent(event);
}

void KelvoAboutView::mousePressEvent(QMouseEvent* event) {
    // The window moves when dragged by its background.
    if (event->button() == Qt::LeftButton && window()->windowHandle()) {
        window()->windowHandle()->startSystemMove();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void KelvoAboutView::applyColors() {
    const QColor secondary = ForegroundStyle::secondary(palette());
    // Each label starts from its own palette, so only the text role changes.
    for (QWidget* widget : {static_cast<QWidget*>(m_version), static_cast<QWidget*>(m_copyright)}) {
        QPalette colored = widget->palette();
        colored.setColor(QPalette::WindowText, secondary);
        widget->setPalette(colored);
    }
    QPalette line = m_divider->palette();
    // A plain horizontal line frame is drawn in the WindowText role, so that role sets the
    // divider's colour.
    line.setColor(QPalette::WindowText, KelvoTheme::withOpacity(ForegroundStyle::primary(palette()), 0.12));
    m_divider->setPalette(line);
}
