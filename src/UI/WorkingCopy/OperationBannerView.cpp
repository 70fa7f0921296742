/*
 * Reports the git operation in progress and lets the user end it either way. The store's signals
 * lead to one refresh, which sets the title from the operation's state and derives both the
 * subtitle and the Continue button from the same conflict count. Continue goes straight to the
 * store, while Abort first opens a dialog.
 */
#include "UI/WorkingCopy/OperationBannerView.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/CompactButton.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/WorkingCopy/AbortOperationDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// The labels come from base class helpers, which is possible in this list because the base is
// fully built before the members. The tint ignores the palette it is given, so it is the same
// color in each theme.
OperationBannerView::OperationBannerView(WorkspaceStore& store, QWidget* parent)
    : WorkingCopyBanner([](const QPalette&) { return KelvoTheme::coralSignal(); }, 0.11, {10, 7, 10, 7}, parent),
      m_store(store),
      m_title(plainLabel(DesignFonts::system(11.5, QFont::DemiBold))),
      m_subtitle(secondaryLabel(DesignFonts::system(10.5))),
      m_continue(new CompactButton(QStringLiteral("Continue"), CompactButton::Look::prominent,
                                   CompactButton::Size::mini, this)) {
    setObjectName(QStringLiteral("operationBanner"));
    m_title->setObjectName(QStringLiteral("operationBannerTitle"));
    m_subtitle->setObjectName(QStringLiteral("operationBannerSubtitle"));
    m_subtitle->setWordWrap(true);  // a narrow column wraps it under the title rather than cutting it

    addSymbol(QStringLiteral("exclamationmark.triangle.fill"), 12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    row().addLayout(texts, 1);
    row().addSpacing(4);

    auto* abort = new CompactButton(QStringLiteral("Abort"), CompactButton::Look::bordered, CompactButton::Size::mini, this);
    abort->setObjectName(QStringLiteral("abortOperationButton"));
    abort->setTint(KelvoTheme::coralSignal());  // the destructive choice
    m_continue->setObjectName(QStringLiteral("continueOperationButton"));
    row().addWidget(abort);
    row().addWidget(m_continue);
    // Aborting throws away every resolution made: it is confirmed first.
    connect(abort, &QPushButton::clicked, this, [this] {
        // The dialog gets the operation state as it is at the click. open() returns at once
        // without blocking, so the dialog must outlive this handler; it deletes itself when
        // closed.
        auto* dialog = new AbortOperationDialog(m_store, m_store.activeOperationState(), window());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
    });
    connect(m_continue, &QPushButton::clicked, &m_store, &WorkspaceStore::continueActiveGitOperation);

    for (const auto signal : {&WorkspaceStore::activeOperationStateChanged, &WorkspaceStore::repositoriesChanged,
                              &WorkspaceStore::activeRepositoryIDChanged, &WorkspaceStore::isRunningGitOperationChanged})
        connect(&m_store, signal, this, &OperationBannerView::refresh);
    refresh();
}

// The count 0 has its own sentence, and 3 gives "3 conflicted file(s) remaining".
QString OperationBannerView::subtitle(qsizetype conflictCount) {
    if (conflictCount == 0) return QStringLiteral("All conflicts resolved \u2014 ready to continue");
    return QString::number(conflictCount) + QStringLiteral(" conflicted file(s) remaining");
}

// Without an active repository the conflict count is taken as 0.
void OperationBannerView::refresh() {
    const auto repository = m_store.activeRepository();
    const qsizetype conflicts = repository ? repository->conflictCount() : 0;
    m_title->setText(label(m_store.activeOperationState()));
    m_subtitle->setText(subtitle(conflicts));
    // While a git operation runs, Continue stays off even at 0 conflicts, so a second click cannot
    // start another step on top of the first.
    m_continue->setEnabled(conflicts == 0 && !m_store.isRunningGitOperation());
}
