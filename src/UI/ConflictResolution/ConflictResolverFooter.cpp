/*
 * Shows whether the merged output can be saved and enables the buttons to match. The constructor
 * builds the row and connects two session signals to showState, which reads the session afresh
 * each time and sets the message, its colour, the symbol and the enabled states together. The
 * footer gives its buttons no click handlers; it hands them out through its accessors. The session
 * is held by reference and must outlive the footer.
 */
#include "UI/ConflictResolution/ConflictResolverFooter.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "UI/ConflictResolution/ConflictResolverSession.h"
#include "UI/DesignSystem/TextContrast.h"
#include "UI/DesignSystem/PaintedGround.h"
#include "UI/DesignSystem/DesignButton.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ProminentButton.h"
#include "UI/DesignSystem/SymbolPixmap.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

ConflictResolverFooter::ConflictResolverFooter(ConflictResolverSession& session, QWidget* parent)
    : QWidget(parent), m_session(session) {
    setObjectName(QStringLiteral("conflictResolverFooter"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(10);
    m_symbol = new QLabel(this);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("footerStatusLabel"));
    m_status->setTextFormat(Qt::PlainText);
    m_status->setFont(DesignFonts::system(11.5));
    row->addWidget(m_symbol);
    row->addWidget(m_status);
    row->addStretch();

    auto* externalTool = new DesignButton(QStringLiteral("External Tool\u2026"), DesignButton::Kind::bordered, this);
    externalTool->setSymbol(QStringLiteral("arrow.up.forward.app"));
    m_externalTool = externalTool;
    m_externalTool->setObjectName(QStringLiteral("externalToolButton"));
    // Neither this button nor Cancel may become the dialog's default on taking focus, so Return
    // stays with Save.
    m_externalTool->setAutoDefault(false);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_cancel->setAutoDefault(false);
    // The doubled ampersand shows as a single one; alone it would mark a keyboard mnemonic.
    m_save = new ProminentButton(QStringLiteral("Save && Mark Resolved"), this);
    m_save->setObjectName(QStringLiteral("saveResolvedButton"));
    m_save->setDefault(true);
    row->addWidget(m_externalTool);
    row->addWidget(m_cancel);
    row->addWidget(m_save);

    connect(&m_session, &ConflictResolverSession::changed, this, &ConflictResolverFooter::showState);
    // Both signals lead to the same method, which only derives its display from the session, so
    // running it twice for one change does no harm.
    connect(&m_session, &ConflictResolverSession::outputChanged, this, &ConflictResolverFooter::showState);
    // Comes last because it writes to the labels and buttons created above.
    showState();
}

void ConflictResolverFooter::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // showState changes the status label's palette, not this widget's, so handling the change here
    // does not set off another one.
    if (event->type() == QEvent::PaletteChange) showState();
}

void ConflictResolverFooter::showState() {
    // The loaded check keeps a session that has no document yet from being reported as binary.
    const bool isBinary = m_session.isLoaded() && !m_session.isTextDocument();
    const bool markers = m_session.hasUnresolvedMarkers();
    const bool warns = markers || isBinary;
    // In the colours of the appearance in force: showState runs again when it changes.
    const QColor color = TextContrast::readable(
        warns ? StandardColors::color(StandardColors::Name::orange, palette()) : KelvoTheme::aquamarine(),
        paintedGround(*m_status));
    // The binary message takes precedence over the marker message, since such a file is resolved
    // by taking a whole side and not block by block.
    if (isBinary) {
        m_status->setText(QStringLiteral("Binary or non-UTF-8 file \u2014 take one side whole to resolve it."));
    } else {
        m_status->setText(markers ? QStringLiteral("Conflict markers (<<<<<<<) remain \u2014 resolve all blocks before saving.")
                                  : QStringLiteral("Clean merge output \u2014 ready to save and stage."));
    }
    // The label's palette is copied and one role replaced, so its other colours stay as they were.
    QPalette colors = m_status->palette();
    colors.setColor(QPalette::WindowText, color);
    m_status->setPalette(colors);
    m_symbol->setPixmap(symbolPixmap(warns ? u"exclamationmark.triangle.fill" : u"checkmark.seal.fill", QSizeF(13, 13),
                                     color, devicePixelRatioF()));
    // While a save runs, the sheet waits for it: cancelling then would leave the file half resolved.
    m_save->setEnabled(m_session.canSave() && !m_session.isSaving());
    m_cancel->setEnabled(!m_session.isSaving());
}
