/*
 * A small capsule with a symbol and a short text for a commit's signature status. setCommit stores
 * the status and refreshes the tooltip, accessible name, size and picture; sizeHint and paintEvent
 * then work from the same paddings, symbol size and font, so the text drawn fits the width asked
 * for.
 */
#include "UI/History/SignatureBadge.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/ShapePainting.h"
#include "UI/DesignSystem/SymbolPixmap.h"
#include "UI/Support/PlainToolTip.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

constexpr qreal symbolPoints = 10.5;
constexpr qreal spacing = 4;
constexpr qreal horizontalPadding = 7;
constexpr qreal verticalPadding = 3;

QFont textFont() { return DesignFonts::system(10.5, QFont::DemiBold); }

}  // namespace

SignatureBadge::SignatureBadge(QWidget* parent) : QWidget(parent) {
    setObjectName("signatureBadge");
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Both calls at the end are needed: a new text can change the fixed size, and a status that leaves
// the size alone must still be repainted.
void SignatureBadge::setCommit(const Commit& commit) {
    m_status = commit.signatureStatus;
    setToolTip(plainToolTip(tooltip(commit.signatureStatus, commit.signer)));
    setAccessibleName(text());
    updateGeometry();
    update();
}

QString SignatureBadge::tooltip(CommitSignatureStatus status, const QString& signer) {
    return signer.isEmpty() ? label(status) : label(status) + QStringLiteral(" \u2014 Signed by ") + signer;
}

QColor SignatureBadge::color(CommitSignatureStatus status, const QPalette& palette) {
    switch (status) {
    case CommitSignatureStatus::valid: return KelvoTheme::aquamarine();
    case CommitSignatureStatus::bad: return KelvoTheme::coralSignal();
    // Takes in every status other than valid and bad, so a newly added one turns orange.
    default: return StandardColors::color(StandardColors::Name::orange, palette);
    }
}

// Rounded up so that nothing is cut: a text 60 wide and 13 high gives 10.5 + 4 + 60 + 14 = 88.5,
// so 89, by 13 + 6 = 19.
QSize SignatureBadge::sizeHint() const {
    const QFontMetricsF metrics(textFont());
    return {int(std::ceil(symbolPoints + spacing + metrics.horizontalAdvance(text()) + 2 * horizontalPadding)),
            int(std::ceil(std::max(symbolPoints, metrics.height()) + 2 * verticalPadding))};
}

void SignatureBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor tint = color(m_status, palette());
    ShapePainting::fillCapsule(painter, rect(), KelvoTheme::withOpacity(tint, 0.14));
    const QRectF symbol(horizontalPadding, (height() - symbolPoints) / 2, symbolPoints, symbolPoints);
    const QString symbolName = m_status == CommitSignatureStatus::valid ? QStringLiteral("checkmark.seal.fill")
                                                                        : QStringLiteral("exclamationmark.shield.fill");
    painter.drawPixmap(symbol.topLeft(), symbolPixmap(symbolName, symbol.size(), tint, devicePixelRatioF()));
    painter.setFont(textFont());
    // The last argument repeats the capsule's fill, so both opacities have to change together.
    painter.setPen(ForegroundStyle::signal(tint, palette(), KelvoTheme::withOpacity(tint, 0.14)));
    painter.drawText(QRectF(symbol.right() + spacing, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter, text());
}
