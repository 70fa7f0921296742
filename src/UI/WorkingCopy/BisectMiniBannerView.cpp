/*
 * A banner strip that shows the commit under test in a bisect and offers three actions on it.
 * Clicks go straight to the store, and the banner changes only when the store's signals call
 * refresh, which reads the state anew.
 */
#include "UI/WorkingCopy/BisectMiniBannerView.h"

#include "Core/Models/ShortCommitID.h"
#include "Core/Platform/StandardColors.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/CompactButton.h"
#include "UI/DesignSystem/DesignFonts.h"

#include <QHBoxLayout>
#include <QLabel>

BisectMiniBannerView::BisectMiniBannerView(WorkspaceStore& store, QWidget* parent)
    : WorkingCopyBanner(orangeTint, 0.11, {10, 6, 10, 6}, parent),
      m_store(store),
      m_commit(plainLabel(DesignFonts::monospaced(11.5, QFont::DemiBold))) {
    setObjectName(QStringLiteral("bisectBanner"));
    m_commit->setObjectName(QStringLiteral("bisectBannerCommit"));
    addSymbol(QStringLiteral("scope"), 12);
    row().addWidget(m_commit);
    row().addStretch(1);

    struct Choice { const char* title; const char* objectName; CompactButton::Look look; std::optional<StandardColors::Name> tint; };
    // The order matters: the connections below pick buttons by position, so moving an entry would
    // attach the wrong action to a title.
    const Choice choices[] = {
        {"Good", "bisectGoodButton", CompactButton::Look::prominent, StandardColors::Name::green},
        {"Bad", "bisectBadButton", CompactButton::Look::prominent, StandardColors::Name::red},
        {"Exit", "bisectExitButton", CompactButton::Look::bordered, std::nullopt},
    };
    for (const Choice& choice : choices) {
        auto* button = new CompactButton(QString::fromLatin1(choice.title), choice.look, CompactButton::Size::mini, this);
        button->setObjectName(QString::fromLatin1(choice.objectName));
        // The tint is resolved once, from the palette at construction. Exit has none and keeps the
        // look of its style.
        if (choice.tint) button->setTint(StandardColors::color(*choice.tint, palette()));
        row().addWidget(button);
        m_buttons.append(button);
    }
    WorkspaceStore* target = &m_store;
    // Good and Bad share one store call and differ only in the flag, true for good.
    connect(m_buttons[0], &QPushButton::clicked, this, [target] { target->markBisect(true); });
    connect(m_buttons[1], &QPushButton::clicked, this, [target] { target->markBisect(false); });
    connect(m_buttons[2], &QPushButton::clicked, this, [target] { target->resetBisect(); });

    connect(&m_store, &WorkspaceStore::bisectStateChanged, this, &BisectMiniBannerView::refresh);
    connect(&m_store, &WorkspaceStore::isRunningBisectStepChanged, this, &BisectMiniBannerView::refresh);
    // Sets the first text and button state, since the signals cover only later changes.
    refresh();
}

void BisectMiniBannerView::refresh() {
    m_commit->setText(QStringLiteral("Bisect: ") + shortCommitID(m_store.bisectState().currentSHA));
    // While a step runs all three buttons are disabled, Exit included, so no second step or reset
    // can be started from here.
    for (CompactButton* button : std::as_const(m_buttons)) button->setEnabled(!m_store.isRunningBisectStep());
}
