/*
 * Builds the conflict dialog around one session object, which the header, the content view and the
 * footer share. Each changed signal from the session runs showContent, which swaps the view in the
 * stacked layout only when a different kind of content is due. The dialog closes as accepted when
 * the session asks to be dismissed or when a save reports success, and as rejected on cancel.
 */
#include "UI/ConflictResolution/ConflictResolverSheet.h"

#include "Core/State/WorkspaceStore.h"
#include "UI/ConflictResolution/ConflictResolverFooter.h"
#include "UI/ConflictResolution/ConflictResolverHeader.h"
#include "UI/ConflictResolution/ConflictResolverSession.h"
#include "UI/ConflictResolution/FourPaneEditor.h"
#include "UI/ConflictResolution/HunkCardsCanvas.h"
#include "UI/ConflictResolution/StageSummaryCard.h"
#include "UI/ConflictResolution/ThreeWayColumnsView.h"
#include "UI/DesignSystem/DesignButton.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/PlainLabels.h"
#include "UI/DesignSystem/ProgressSpinner.h"
#include "UI/DesignSystem/ScreenFit.h"
#include "UI/Sheets/SheetStyle.h"
#include "UI/Support/WhenFinished.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

using Mode = ConflictResolverSession::Mode;

namespace {

// Shown until the session reports itself loaded. The stretches at both ends hold the spinner and
// its label in the vertical middle.
QWidget* loadingPanel(QWidget* parent) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("conflictLoadingPanel"));
    auto* column = new QVBoxLayout(panel);
    column->addStretch();
    auto* spinner = new ProgressSpinner(18, panel);
    column->addWidget(spinner, 0, Qt::AlignHCenter);
    column->addWidget(SheetStyle::secondaryLabel(
                          QStringLiteral("Loading 3-way merge stages (:1 Base, :2 Ours, :3 Theirs)\u2026"), 12, panel),
                      0, Qt::AlignHCenter);
    column->addStretch();
    return panel;
}

}  // namespace

// The session is created in the initializer list because the header, the footer and every content
// view take a reference to it. As a child of the dialog it needs no explicit delete.
ConflictResolverSheet::ConflictResolverSheet(WorkspaceStore& store, const QString& filePath, QWidget* parent)
    : QDialog(parent), m_store(store), m_session(new ConflictResolverSession(store, filePath, this)) {
    setObjectName(QStringLiteral("conflictResolverSheet"));
    setWindowTitle(QStringLiteral("Resolve Conflicts"));
    setWindowModality(Qt::WindowModal);
    ScreenFit::sizeRange(*this, QSize(1080, 680), QSize(1280, 800));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new ConflictResolverHeader(*m_session, this));
    column->addWidget(horizontalDivider(this));
    // Made without a parent because addLayout hands it to the column. The stretch of 1 gives it
    // the height that the header, the dividers and the footer leave over.
    m_content = new QStackedLayout;
    column->addLayout(m_content, 1);
    column->addWidget(horizontalDivider(this));
    auto* footer = new ConflictResolverFooter(*m_session, this);
    column->addWidget(footer);

    connect(footer->cancelButton(), &QPushButton::clicked, this, &QDialog::reject);
    connect(footer->saveButton(), &QPushButton::clicked, this, &ConflictResolverSheet::save);
    // This goes straight to the store, past the session, and does not itself close the sheet.
    connect(footer->externalToolButton(), &QPushButton::clicked, &m_store,
            &WorkspaceStore::openActiveRepoInPreferredMergeTool);
    connect(m_session, &ConflictResolverSession::changed, this, &ConflictResolverSheet::showContent);
    connect(m_session, &ConflictResolverSession::dismissRequested, this, &QDialog::accept);
    // Without this first call the stack would stay empty until the session's next changed signal.
    showContent();
}

// Rebuilds the content only when what it shows changes kind: the loading state, a whole-side file or
// another mode. Within one mode the views follow the session themselves.
void ConflictResolverSheet::showContent() {
    // The order of the tests matters: the mode counts only for a loaded text document, so a change
    // of mode while the whole-side panel is up leaves that panel in place.
    QString key;
    if (!m_session->isLoaded())
        key = QStringLiteral("loading");
    else if (!m_session->isTextDocument())
        key = QStringLiteral("wholeSide");
    else
        key = ConflictResolverSession::title(m_session->mode());
    // Changes that keep the key stop here, so the existing view keeps its scroll position and text
    // cursor, which a rebuild would throw away.
    if (key == m_shownKey) return;
    m_shownKey = key;

    QWidget* content = nullptr;
    if (!m_session->isLoaded()) {
        content = loadingPanel(this);
    } else if (!m_session->isTextDocument()) {
        content = wholeSidePanel();
    } else if (m_session->mode() == Mode::visual3Way) {
        content = new ThreeWayColumnsView(*m_session, this);
    } else if (m_session->mode() == Mode::hunkCards) {
        auto* scrollArea = new QScrollArea(this);
        scrollArea->setObjectName(QStringLiteral("hunkCardsScrollArea"));
        scrollArea->setFrameShape(QFrame::NoFrame);
        scrollArea->setWidgetResizable(true);
        scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scrollArea->setBackgroundRole(QPalette::Base);
        // Needs no parent, since setWidget makes the scroll area its owner. With a resizable
        // widget and no horizontal bar, the canvas is laid out to the width of the viewport.
        auto* canvas = new HunkCardsCanvas(*m_session);
        scrollArea->setWidget(canvas);
        // The canvas does not listen to the session itself, so its relayout is connected here. Qt
        // drops the connection when the canvas is destroyed.
        connect(m_session, &ConflictResolverSession::changed, canvas, &HunkCardsCanvas::relayout);
        content = scrollArea;
    } else {
        // Any mode not named above ends up here, so a new mode needs its own branch before this
        // one.
        content = new FourPaneEditor(*m_session, this);
    }
    m_content->addWidget(content);
    m_content->setCurrentWidget(content);
    // The old view goes only after the new one is current. Deletion is deferred because the change
    // may have started in a click inside the old view, whose handler is still running.
    if (m_shownContent) m_shownContent->deleteLater();
    m_shownContent = content;
}

// Offers the two sides as whole files. In both stageTitle and takeWholeSide the flag true stands
// for ours and false for theirs, so each button's label and action must use the same value.
QWidget* ConflictResolverSheet::wholeSidePanel() {
    const auto document = m_session->document().value_or(ConflictFileDocument{});
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("wholeSidePanel"));
    auto* column = new QVBoxLayout(panel);
    column->addStretch();
    auto* title = new QLabel(QStringLiteral("This file cannot be merged line by line"), panel);
    title->setFont(DesignFonts::system(15, QFont::DemiBold));
    column->addWidget(title, 0, Qt::AlignHCenter);
    column->addWidget(SheetStyle::secondaryLabel(
                          QStringLiteral("It is binary, too large or not UTF-8 text. Keep one side of it whole."), 12, panel),
                      0, Qt::AlignHCenter);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ours = new DesignButton(StageSummaryCard::stageTitle(document, true), DesignButton::Kind::bordered, panel);
    ours->setObjectName(QStringLiteral("useOursWholeButton"));
    auto* theirs = new DesignButton(StageSummaryCard::stageTitle(document, false), DesignButton::Kind::bordered, panel);
    theirs->setObjectName(QStringLiteral("useTheirsWholeButton"));
    buttons->addWidget(ours);
    buttons->addWidget(theirs);
    buttons->addStretch();
    column->addLayout(buttons);
    column->addStretch();
    connect(ours, &QPushButton::clicked, this, [this] { m_session->takeWholeSide(true); });
    connect(theirs, &QPushButton::clicked, this, [this] { m_session->takeWholeSide(false); });
    return panel;
}

// Closing waits for the session's result: accept runs only when it arrives as true, so the sheet
// stays up while the save is under way.
void ConflictResolverSheet::save() {
    // A failed write or "add" keeps the sheet open with every choice; the store has said why.
    whenFinished(this, m_session->save(), [this](bool saved) {
        if (saved) accept();
    });
}
