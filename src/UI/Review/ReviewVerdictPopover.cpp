/*
 * Builds the popup that collects a review body and a verdict, and leaves the submission itself to
 * whoever receives submitRequested. The draft lives in the text editor alone: hiding the popup
 * does not touch it, a verdict click empties it, and the owner can read or replace it through the
 * draft methods.
 */
#include "UI/Review/ReviewVerdictPopover.h"

#include "Core/Platform/StandardColors.h"
#include "UI/DesignSystem/CompactButton.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/PlainLabels.h"
#include "UI/DesignSystem/ShapePainting.h"
#include "UI/Review/ReviewTextEditor.h"
#include "UI/Sheets/SheetStyle.h"
#include "UI/Support/EditableTextEditor.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// The approve and request-changes tints are the verdict's own; "Comment" takes the accent colour.
std::optional<QColor> buttonTint(PRReviewVerdict verdict) {
    if (verdict == PRReviewVerdict::comment) return std::nullopt;
    return tint(verdict);
}

}  // namespace

ReviewVerdictPopover::ReviewVerdictPopover(QWidget* parent) : QFrame(parent, Qt::Popup) {
    setObjectName("reviewVerdictPopover");
    // The click that closes the popup must not reach "Finish Review" too, or it would open it again.
    setAttribute(Qt::WA_NoMouseReplay);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(10);
    column->addWidget(plainTextLabel(QStringLiteral("Submit Code Review"), DesignFonts::system(13.5, QFont::DemiBold),
                                     "reviewVerdictTitle", this));
    auto* editorBox = new ReviewTextEditor("reviewBodyEditor", this);
    editorBox->setFixedSize(340, 84);
    m_body = editorBox->editor();
    column->addWidget(editorBox);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    for (const PRReviewVerdict verdict : allPRReviewVerdictCases()) {
        auto* button = new CompactButton(label(verdict), CompactButton::Look::prominent, CompactButton::Size::small, this);
        button->setObjectName(QStringLiteral("reviewVerdictButton_") + rawValue(verdict));
        button->setSymbol(symbol(verdict));
        button->setTint(buttonTint(verdict));
        connect(button, &QPushButton::clicked, this, [this, verdict] {
            // The order matters: the body is read before the editor is emptied, and the signal
            // goes out last. A receiver that puts the draft back with setReviewBodyDraft() is then
            // not overruled by the clearing.
            const QString body = m_body->textToSave();
            m_body->load({});
            hide();
            emit submitRequested(verdict, body);
        });
        buttons->addWidget(button);
        // Appended in the order of allPRReviewVerdictCases(); verdictButton() relies on both lists
        // sharing their positions.
        m_verdictButtons.append(button);
    }
    buttons->addStretch(1);
    column->addLayout(buttons);
}

void ReviewVerdictPopover::popUpBelow(QWidget* anchor) {
    // The width is used for the alignment below, so the popup must have its final size before it
    // is placed.
    adjustSize();
    QPoint topLeft = anchor->mapToGlobal(QPoint(anchor->width() - width(), anchor->height() + 4));
    if (const QScreen* screen = anchor->screen()) {
        const QRect available = screen->availableGeometry();
        // With a popup 368 wide and a screen from 0 to 1439, x stays between 0 and 1071. The inner
        // maximum covers a popup wider than the screen: std::clamp requires that the upper bound
        // is not below the lower one, and the left edge then wins.
        topLeft.setX(std::clamp(topLeft.x(), available.left(), std::max(available.left(), available.right() - width())));
    }
    move(topLeft);
    show();
    m_body->setFocus(Qt::PopupFocusReason);
}

QString ReviewVerdictPopover::reviewBodyDraft() const { return m_body->textToSave(); }

void ReviewVerdictPopover::setReviewBodyDraft(const QString& body) { m_body->load(body); }

void ReviewVerdictPopover::setSubmitting(bool isSubmitting) {
    // Only the buttons are blocked; the body can still be edited while a review is being
    // submitted.
    for (CompactButton* button : m_verdictButtons) button->setEnabled(!isSubmitting);
}

CompactButton* ReviewVerdictPopover::verdictButton(PRReviewVerdict verdict) const {
    for (qsizetype i = 0; i < m_verdictButtons.size(); ++i)
        if (allPRReviewVerdictCases()[i] == verdict) return m_verdictButtons[i];
    return nullptr;
}

void ReviewVerdictPopover::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    ShapePainting::fillAndStrokeInside(painter, QRectF(rect()), 8, palette().color(QPalette::Window),
                                       SheetStyle::separator(palette()));
}
