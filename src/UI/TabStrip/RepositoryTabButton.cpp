/*
 * Measures and paints one tab by hand from its Content. The private layout() shortens the texts
 * and adds up the widths, and the size hint, the painting and the tooltip check all take their
 * numbers from it, so what is drawn fits the size the tab was given. New data comes in through
 * setContent(), which fixes the tab's size again; setCutOff() blanks the tab without touching its
 * size. The close button is a real child widget that paints itself and is placed by resizeEvent();
 * its click leaves the tab as closeRequested().
 */
#include "UI/TabStrip/RepositoryTabButton.h"

#include "Core/Models/KelvoTheme.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/RowText.h"
#include "UI/DesignSystem/ShapePainting.h"
#include "UI/TabStrip/StripButton.h"
#include "UI/TabStrip/StripColors.h"
#include "UI/Support/PlainToolTip.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

constexpr qreal horizontalPadding = 9;
constexpr qreal verticalPadding = 4.5;
constexpr qreal spacing = 6;
constexpr qreal dotSide = 6;
constexpr qreal badgeHorizontalPadding = 4.5;
constexpr qreal badgeVerticalPadding = 0.5;
constexpr qreal cornerRadius = 6;
// However long a name gets, a tab stays a tab: longer names and branches are shortened in the middle,
// where they differ least, and shown whole in the tooltip.
constexpr qreal maximumNameWidth = 160;
constexpr qreal maximumBranchWidth = 140;

// Measuring and painting both get their fonts from these functions. A font changed in only one of
// the two places would make the text overrun or fall short of its reserved width.
QFont nameFont(bool active) { return DesignFonts::system(11.5, active ? QFont::DemiBold : QFont::Normal); }
QFont branchFont() { return DesignFonts::monospaced(10.5); }
QFont missingFont() { return DesignFonts::system(10.5, QFont::DemiBold); }
// The default face has digits of one width, so a count does not jiggle as it changes.
QFont countFont() { return DesignFonts::system(9.5, QFont::DemiBold); }

} // namespace

// Where each part goes, left to right, with its width; heights follow the tab.
struct RepositoryTabButton::Layout {
    QString name;           // as shown, shortened when too long
    QString branch;
    qreal nameWidth = 0;
    qreal branchWidth = 0;
    qreal badgeWidth = 0;   // 0: no badge
    qreal closeWidth = 0;   // 0: no close button
    qreal contentHeight = 0;
    qreal totalWidth = 0;
};

// The fixed parts come to 36: padding 9, dot 6, three gaps of 6 and padding 9. A name 50 wide and
// a branch 40 wide thus give a tab of 126; a count 6 wide makes a badge of 6 + 2 * 4.5 = 15 and,
// with its gap, a tab of 147.
RepositoryTabButton::Layout RepositoryTabButton::layout() const {
    Layout result;
    // The active tab's name is set in a heavier weight, so a tab can change its width when it
    // becomes active.
    const QFontMetricsF name(nameFont(m_content.isActive));
    const QFontMetricsF branch(m_content.isMissing ? missingFont() : branchFont());
    result.name = RowText::elided(m_content.name, name, Qt::ElideMiddle, maximumNameWidth);
    result.branch = RowText::elided(m_content.branch, branch, Qt::ElideMiddle, maximumBranchWidth);
    result.nameWidth = name.horizontalAdvance(result.name);
    result.branchWidth = branch.horizontalAdvance(result.branch);
    result.contentHeight = qMax(name.height(), branch.height());
    qreal width = dotSide + spacing + result.nameWidth + spacing + result.branchWidth;
    if (!countText().isEmpty()) {
        result.badgeWidth = QFontMetricsF(countFont()).horizontalAdvance(countText()) + 2 * badgeHorizontalPadding;
        width += spacing + result.badgeWidth;
    }
    // Asks the content, not whether the button is visible. A cut-off tab hides its button but must
    // keep its width, or marking it would shift the very positions the marking was based on.
    if (m_content.isClosable) {
        result.closeWidth = m_close->sizeHint().width();
        width += spacing + result.closeWidth;
    }
    result.totalWidth = width + 2 * horizontalPadding;
    return result;
}

RepositoryTabButton::RepositoryTabButton(QWidget* parent) : QAbstractButton(parent) {
    setObjectName(QStringLiteral("repositoryTab"));
    setFocusPolicy(Qt::NoFocus);
    m_close = new StripButton(this);
    m_close->setObjectName(QStringLiteral("closeTabButton"));
    m_close->setToolTip(QStringLiteral("Close Tab"));
    m_close->setLook({.parts = {{.isSymbol = true,
                                 .value = QStringLiteral("xmark"),
                                 .font = DesignFonts::system(8.5, QFont::Bold),
                                 .tone = StripButton::Tone::tertiary}},
                      .horizontalPadding = 2,
                      .verticalPadding = 2});
    m_close->hide();
    // The id is read at the click, so it belongs to whatever content the tab holds by then.
    connect(m_close, &StripButton::clicked, this, [this] { emit closeRequested(m_content.repositoryID); });
}

void RepositoryTabButton::setContent(const Content& content) {
    if (content == m_content) return;
    m_content = content;
    setText(QString(content.name).replace(u'&', QStringLiteral("&&")));  // a name's "&" is no mnemonic
    setProperty("repositoryID", content.repositoryID);
    // The button shows only when both conditions hold. setCutOff() applies the same rule, so the
    // two can be called in either order.
    m_close->setVisible(content.isClosable && !m_isCutOff);
    const Layout parts = layout();
    const bool isShortened = parts.name != content.name || parts.branch != content.branch;
    // An empty tooltip also clears the one left by earlier content.
    setToolTip(isShortened ? plainToolTip(content.name + u'\n' + content.branch) : QString());
    // When this changes the size, resizeEvent() moves the close button along with the right edge.
    setFixedSize(sizeHint());
    updateGeometry();
    update();
}

void RepositoryTabButton::setCutOff(bool cutOff) {
    if (cutOff == m_isCutOff) return;
    m_isCutOff = cutOff;
    setAttribute(Qt::WA_TransparentForMouseEvents, cutOff);
    // The close button paints itself, so the early return in paintEvent() would not make it
    // disappear.
    m_close->setVisible(m_content.isClosable && !cutOff);
    update();
}

QString RepositoryTabButton::shownBranch() const { return layout().branch; }

QString RepositoryTabButton::countText() const {
    // Zero gives an empty text, which layout() takes as no badge and no gap for one.
    return m_content.changedFileCount > 0 ? QString::number(m_content.changedFileCount) : QString();
}

QColor RepositoryTabButton::countFill() const { return KelvoTheme::withOpacity(ForegroundStyle::primary(palette()), 0.07); }

QColor RepositoryTabButton::countColor() const {
    return ForegroundStyle::signal(m_content.hasConflicts ? KelvoTheme::coralSignal() : ForegroundStyle::secondary(palette()),
                                   palette(), countFill());
}

QSize RepositoryTabButton::sizeHint() const {
    const Layout parts = layout();
    // toSize() rounds to whole pixels: a width of 126.4 becomes 126, and texts 15 high give a tab
    // 24 high.
    return QSizeF(parts.totalWidth, parts.contentHeight + 2 * verticalPadding).toSize();
}

void RepositoryTabButton::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    const QSize closeSize = m_close->sizeHint();
    // Counted from the right edge, which is where layout() reserves the last place: in a tab 150
    // wide, a button 13 wide starts at 150 - 9 - 13 = 128. It is moved while hidden too, so it is
    // in place once shown.
    m_close->move(qRound(width() - horizontalPadding - closeSize.width()), (height() - closeSize.height()) / 2);
}

void RepositoryTabButton::paintEvent(QPaintEvent*) {
    if (m_isCutOff) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& colors = palette();
    const QRectF bounds = rect();
    if (m_content.isActive)
        ShapePainting::fillAndStrokeInside(painter, bounds, cornerRadius, StripColors::controlBackground(colors),
                                           StripColors::separator(colors));

    const Layout parts = layout();
    const qreal middle = bounds.height() / 2;
    // The left edge of the next part. It has to advance by the same widths and gaps that layout()
    // added up.
    qreal x = horizontalPadding;

    painter.setPen(Qt::NoPen);
    painter.setBrush(m_content.tint);
    painter.drawEllipse(QRectF(x, middle - dotSide / 2, dotSide, dotSide));
    x += dotSide + spacing;

    const auto drawText = [&](const QString& text, const QFont& font, const QColor& color, qreal width) {
        painter.setFont(font);
        painter.setPen(color);
        // The extra pixel keeps rounding from clipping the last letter. x advances by the measured
        // width alone, so the slack does not push the next part along.
        painter.drawText(QRectF(x, 0, width + 1, bounds.height()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        x += width + spacing;
    };
    drawText(parts.name, nameFont(m_content.isActive),
             StripColors::tone(m_content.isActive ? StripButton::Tone::primary : StripButton::Tone::secondary, colors),
             parts.nameWidth);
    if (m_content.isMissing)
        drawText(parts.branch, missingFont(), ForegroundStyle::signal(KelvoTheme::coralSignal(), colors), parts.branchWidth);
    else
        drawText(parts.branch, branchFont(), StripColors::tone(StripButton::Tone::tertiary, colors), parts.branchWidth);

    if (parts.badgeWidth > 0) {
        const QFont font = countFont();
        const qreal badgeHeight = QFontMetricsF(font).height() + 2 * badgeVerticalPadding;
        // x already stands one gap past the branch, as drawText moved it there.
        const QRectF badge(x, middle - badgeHeight / 2, parts.badgeWidth, badgeHeight);
        ShapePainting::fillCapsule(painter, badge, countFill());
        painter.setFont(font);
        painter.setPen(countColor());
        painter.drawText(badge, Qt::AlignCenter | Qt::TextSingleLine, countText());
    }
}
