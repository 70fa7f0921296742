/*
 * Lays out the footer's tool buttons and turns their clicks into calls on the store. The buttons
 * hold no tool state of their own: a click changes the store, and its change signals bring
 * followActiveTools round to light or dim the terminal, identities and undo buttons. The other
 * three are plain launchers that stay unlit. The button class paints itself from its icon name and
 * active flag, and the footer paints a faint bar behind them.
 */
#include "UI/Sidebar/SidebarFooterView.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/ShapePainting.h"
#include "UI/Sidebar/SidebarPainting.h"
#include "UI/Support/ShortcutText.h"

#include <QHBoxLayout>
#include <QPainter>

// The button shows a symbol and no text, so the help string serves both as tooltip and as the name
// screen readers announce.
SidebarFooterToolButton::SidebarFooterToolButton(const QString& icon, const QString& help, QWidget* parent)
    : QAbstractButton(parent), m_icon(icon) {
    setToolTip(help);
    setAccessibleName(help);
    // Expanding lets the footer's layout widen the button beyond its 28 px hint, while the height
    // stays at 24.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(24);
    setCursor(Qt::PointingHandCursor);
}

// The footer calls this for three buttons on every signal it follows, so an unchanged value
// returns early and avoids a needless repaint.
void SidebarFooterToolButton::setActive(bool active) {
    if (m_active == active) return;
    m_active = active;
    update();
}

void SidebarFooterToolButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor accent = StandardColors::accent(palette());
    const QColor fill = m_active ? KelvoTheme::withOpacity(accent, 0.14) : QColor(Qt::transparent);
    if (m_active) ShapePainting::fillAndStrokeInside(painter, QRectF(rect()), 6, fill, Qt::transparent, 0);
    // The symbol's colour is worked out against the fill just painted, which is transparent while
    // the button is inactive.
    SidebarPainting::symbol(painter, m_icon, QRectF(rect()), 12.5,
                            ForegroundStyle::control(m_active ? accent : ForegroundStyle::secondary(palette()), palette(), fill));
}

// Terminal, identities and undo are members because followActiveTools needs them later; the
// buttons made in the body are locals, kept alive by their parent, the footer.
SidebarFooterView::SidebarFooterView(WorkspaceStore& store, QWidget* parent)
    : QWidget(parent),
      m_store(store),
      m_terminal(new SidebarFooterToolButton(QStringLiteral("terminal"),
                                             ShortcutText::withShortcut(QStringLiteral("Toggle Built-in Terminal"),
                                                                        ShortcutText::fromGlyphs(u"\u2303`")), this)),
      m_identities(new SidebarFooterToolButton(QStringLiteral("person.badge.key"),
                                               QStringLiteral("Git Identities & SSH Keys\u2026"), this)),
      m_undoHistory(new SidebarFooterToolButton(QStringLiteral("arrow.uturn.backward.circle"),
                                                ShortcutText::withShortcut(QStringLiteral("Smart Undo History"),
                                                                           ShortcutText::fromGlyphs(u"\u2325\u2318Z")), this)) {
    setObjectName(QStringLiteral("sidebarFooter"));
    auto* compare = new SidebarFooterToolButton(QStringLiteral("arrow.left.arrow.right.square"),
                                                QStringLiteral("Compare Branches / Commits\u2026"), this);
    auto* analytics =
        new SidebarFooterToolButton(QStringLiteral("chart.bar.xaxis"), QStringLiteral("Repository Analytics\u2026"), this);
    auto* hooks = new SidebarFooterToolButton(QStringLiteral("bolt.circle"), QStringLiteral("Git Hooks Manager\u2026"), this);
    m_terminal->setObjectName(QStringLiteral("footerTerminalButton"));
    compare->setObjectName(QStringLiteral("footerCompareButton"));
    analytics->setObjectName(QStringLiteral("footerAnalyticsButton"));
    hooks->setObjectName(QStringLiteral("footerHooksButton"));
    m_identities->setObjectName(QStringLiteral("footerIdentitiesButton"));
    m_undoHistory->setObjectName(QStringLiteral("footerUndoHistoryButton"));

    connect(m_terminal, &QAbstractButton::clicked, &m_store, &WorkspaceStore::toggleEmbeddedTerminal);
    // The lambdas below capture this with the store as context. The senders are the footer's
    // children, so the connections end when the footer is destroyed. Compare opens with neither
    // side filled in.
    connect(compare, &QAbstractButton::clicked, &m_store, [this] { m_store.openCompareSheet(std::nullopt, std::nullopt); });
    // Each sheet is shown first, then its content loads into it.
    connect(analytics, &QAbstractButton::clicked, &m_store, [this] {
        m_store.setIsAnalyticsSheetPresented(true);
        m_store.refreshRepositoryAnalytics();
    });
    connect(hooks, &QAbstractButton::clicked, &m_store, [this] {
        m_store.setIsHooksSheetPresented(true);
        m_store.refreshGitHooks();
    });
    connect(m_identities, &QAbstractButton::clicked, &m_store, [this] { m_store.setIsIdentityProfilesSheetPresented(true); });
    connect(m_undoHistory, &QAbstractButton::clicked, &m_store, [this] { m_store.setIsUndoHistorySheetPresented(true); });

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(2);
    // The list gives the order from left to right, and the equal stretch gives each button the
    // same share of the width.
    for (QWidget* button : std::initializer_list<QWidget*>{m_terminal, compare, analytics, hooks, m_identities, m_undoHistory}) {
        layout->addWidget(button, 1);
    }

    // The loop needs signals of one common pointer type, so one with other parameters has to be
    // connected separately. The first two decide the terminal button and the third the undo
    // button. When followActiveTools comes to depend on more of the store, the matching signal
    // belongs here, or the buttons go stale.
    for (const auto signal : {&WorkspaceStore::isBottomDockPresentedChanged, &WorkspaceStore::activeBottomDockTabChanged,
                              &WorkspaceStore::undoStackChanged, &WorkspaceStore::activeRepoIdentityChanged,
                              &WorkspaceStore::identityProfilesChanged, &WorkspaceStore::logicalFoldersChanged,
                              &WorkspaceStore::activeRepositoryIDChanged, &WorkspaceStore::repositoriesChanged}) {
        connect(&m_store, signal, this, &SidebarFooterView::followActiveTools);
    }
    // Sets the first state, since the signals fire only on later changes.
    followActiveTools();
}

// Reads the store afresh and sets all three buttons whichever signal came, so repeated or extra
// calls do no harm.
void SidebarFooterView::followActiveTools() {
    // Both conditions are needed: the dock may be open on another tab, or closed with the terminal
    // still its chosen tab.
    m_terminal->setActive(m_store.isBottomDockPresented() && m_store.activeBottomDockTab() == BottomDockTab::terminal);
    // Here the lit state points out a mismatch to look at, not an open sheet.
    m_identities->setActive(m_store.hasIdentityMismatchForActiveRepo());
    m_undoHistory->setActive(!m_store.undoStack().isEmpty());
}

void SidebarFooterView::paintEvent(QPaintEvent*) {
    // The bar's material: the window colour a shade apart from the list above it.
    QPainter painter(this);
    // The 3% tint comes from the palette's primary colour, so it follows a change of appearance.
    // It is painted on the footer itself, and the buttons draw over it.
    painter.fillRect(rect(), KelvoTheme::withOpacity(ForegroundStyle::primary(palette()), 0.03));
}
