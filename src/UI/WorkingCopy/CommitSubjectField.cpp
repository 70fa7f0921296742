/*
 * Draws the commit summary line and counts down the characters left. A change of the text, typed
 * or set by code, recounts it and recolors the badge. A palette change runs the same refresh,
 * because the badge colors are written as fixed values into a style sheet. The rounded frame is
 * painted by this widget behind a line edit that has no frame and no fill.
 */
#include "UI/WorkingCopy/CommitSubjectField.h"

#include "Core/Models/GraphemeText.h"
#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/TextContrast.h"
#include "UI/DesignSystem/TextFieldFrame.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

CommitSubjectField::CommitSubjectField(QWidget* parent)
    : QWidget(parent), m_edit(new QLineEdit(this)), m_counter(new QLabel(this)) {
    setObjectName(QStringLiteral("commitSubjectField"));
    m_edit->setObjectName(QStringLiteral("commitSubjectEdit"));
    m_counter->setObjectName(QStringLiteral("subjectCounter"));
    m_edit->setFrame(false);
    // On macOS the system focus ring would follow the inner edit, not the rounded field the user
    // sees.
    m_edit->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_edit->setFont(DesignFonts::system(12.5, QFont::Medium));
    m_edit->setPlaceholderText(QStringLiteral("Commit summary (required)"));
    QPalette editPalette = m_edit->palette();
    editPalette.setColor(QPalette::Base, Qt::transparent);  // the rounded field behind it shows through
    m_edit->setPalette(editPalette);
    m_counter->setFont(DesignFonts::monospaced(10.5, QFont::DemiBold));
    m_counter->setAlignment(Qt::AlignCenter);
    m_counter->setToolTip(QStringLiteral("50-character recommended summary soft limit"));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(9, 5, 9, 5);
    row->setSpacing(6);
    row->addWidget(m_edit, 1);
    row->addWidget(m_counter);
    // textChanged also fires for setText, so a summary filled in from the store is counted like a
    // typed one; textEdited would miss it.
    connect(m_edit, &QLineEdit::textChanged, this, &CommitSubjectField::refreshCounter);
    refreshCounter();
}

// An empty summary gives 50, one of 50 characters gives 0 and one of 53 gives -3. Only a negative
// result counts as over the limit, so exactly 50 is still within it.
qsizetype CommitSubjectField::remainingCharacters(const QString& subject) {
    return softSubjectLimit - GraphemeText::characterCount(subject);
}

bool CommitSubjectField::isCounterOverLimit() const { return remainingCharacters(m_edit->text()) < 0; }

void CommitSubjectField::refreshCounter() {
    const qsizetype remaining = remainingCharacters(m_edit->text());
    m_counter->setText(QString::number(remaining));
    const QColor color = remaining < 0 ? StandardColors::color(StandardColors::Name::orange, palette())
                                       : ForegroundStyle::secondary(palette());
    const QColor badge = remaining < 0 ? KelvoTheme::withOpacity(color, 0.08)
                                       : KelvoTheme::withOpacity(ForegroundStyle::primary(palette()), 0.08);
    // The badge stands inside the field's frame, on the text background.
    const QColor text = TextContrast::onFill(color, badge, palette().color(QPalette::Active, QPalette::Base));
    // HexArgb keeps the alpha in the color text; a plain RGB name would turn the 0.08 tint into a
    // solid block.
    m_counter->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 4px; padding: 1px 5px; }")
                                 .arg(text.name(QColor::HexArgb), badge.name(QColor::HexArgb)));
}

void CommitSubjectField::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    TextFieldFrame::paint(painter, QRectF(rect()), 7, palette());
}

void CommitSubjectField::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) refreshCounter();
    QWidget::changeEvent(event);
}
