/*
 * Builds the row of repository buttons and keeps it in step with the store. The constructor makes
 * the buttons, ties each click to a store call, packs the buttons into outlined groups and then
 * connects the store's change signals to one refresh. That refresh sets titles, tooltip and
 * enabled states and ends by redrawing the icons, because the counts are painted into them. A
 * palette change goes straight to the icon step, as only colours differ then. Apart from its
 * widgets the toolbar keeps nothing between refreshes: each one reads the store afresh.
 */
#include "UI/Toolbar/MainToolbar.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/ApplicationCommand.h"
#include "Core/Tools/PreferredApplications.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/AheadBehindBadge.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/SymbolPixmap.h"
#include "UI/Sheets/ElidedLabel.h"
#include "UI/Support/PlainToolTip.h"
#include "UI/Support/ShortcutText.h"
#include "UI/Toolbar/ToolbarGroup.h"

#include <QEvent>
#include <QHash>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

namespace {

// Logical pixels; toolbarIcon multiplies by the device pixel ratio when it makes the pixmap.
constexpr qreal symbolSide = 16;
constexpr qreal badgeGap = 4;
constexpr int groupSpacing = 8;
constexpr QSize buttonMinimumSize(30, 26);

struct ToolbarIcon {
    QIcon icon;
    QSize size;  // logical
};

// A symbol for each state of a button: tinted `normal` while it can be used, `disabled` while it cannot,
// followed by the ahead/behind badge when a count is given.
ToolbarIcon toolbarIcon(const QString& symbol, const QColor& normal, const QColor& disabled, const QPalette& palette,
                        qreal ratio, int ahead = 0, int behind = 0) {
    const QSizeF badge = AheadBehindBadge::badgeSize(ahead, behind);
    // A badge 20 wide and 14 high gives 16 + 4 + 20 = 40 by 16; with an empty badge the icon is
    // just 16 by 16, without the gap.
    const QSizeF size(symbolSide + (badge.isEmpty() ? 0 : badgeGap + badge.width()),
                      qMax(symbolSide, badge.height()));
    // Draws the whole icon once for one state. The tint colours only the symbol and the opacity
    // acts only on the badge, which takes its colours from the palette.
    const auto draw = [&](const QColor& tint, qreal opacity) {
        // Allocated in device pixels: 40 by 16 at ratio 2 becomes 80 by 32. With the ratio set
        // before the painter opens, all drawing below stays in logical coordinates.
        QPixmap pixmap((size * ratio).toSize());
        pixmap.setDevicePixelRatio(ratio);
        // A new pixmap holds undefined pixels, so it is cleared before anything is drawn on it.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // Centres the symbol when the badge is the taller of the two: in a height of 20 it starts
        // at y = 2.
        painter.drawPixmap(QPointF(0, (size.height() - symbolSide) / 2),
                           symbolPixmap(symbol, QSizeF(symbolSide, symbolSide), tint, ratio));
        if (!badge.isEmpty()) {
            // Set only after the symbol is drawn, so the symbol is not faded on top of its tint.
            painter.setOpacity(opacity);
            AheadBehindBadge::paint(painter, QRectF(symbolSide + badgeGap, 0, badge.width(), size.height()), ahead,
                                    behind, palette);
        }
        return pixmap;
    };
    // Both states are given outright; with only the normal one, Qt would derive a greyed version
    // by itself.
    QIcon icon;
    icon.addPixmap(draw(normal, 1.0), QIcon::Normal);
    icon.addPixmap(draw(disabled, 0.6), QIcon::Disabled);
    return {icon, size.toSize()};
}

// No workspace to act on: the library is shown, or no repository is active.
bool workspaceUnavailable(const WorkspaceStore& store) {
    // A false result means there is an active repository, and followStore relies on that before it
    // dereferences one.
    return store.screenMode() == AppScreenMode::repositoriesLibrary || !store.activeRepository();
}

// Where a fetch goes. The store fetches every remote, so one remote is named and several are all named at
// once; before the remotes are known, the remote the checked-out branch uses.
QString fetchSource(const WorkspaceStore& store) {
    const QList<GitRemote>& remotes = store.activeRemotes();
    if (remotes.size() > 1) return QStringLiteral("all remotes");
    if (remotes.size() == 1) return remotes.first().name;
    // Reached only with an empty list of remotes; the fixed name is used when the branch has no
    // remote to give either.
    return store.activeBranchRemote().value_or(QStringLiteral("origin"));
}

// A help text with the shortcut of the matching menu command, given as the design writes it.
QString helpWithShortcut(const QString& text, QStringView glyphs) {
    return ShortcutText::withShortcut(text, ShortcutText::fromGlyphs(glyphs));
}

// A count of 3 turns "Pull" into "Pull (3)"; zero or less leaves the title bare.
QString titleWithCount(const QString& title, int count) {
    return count < 1 ? title : title + QStringLiteral(" (") + QString::number(count) + u')';
}

} // namespace

MainToolbar::MainToolbar(WorkspaceStore& store, QWidget* parent) : QToolBar(parent), m_store(store) {
    setObjectName(QStringLiteral("mainToolbar"));
    setWindowTitle(QStringLiteral("Toolbar"));
    setMovable(false);
    setFloatable(false);
    // With this action hidden, menus that list the window's toolbars offer no way to switch this
    // one off.
    toggleViewAction()->setVisible(false);
    // Unlike NoContextMenu, this policy does not hand the right click on to the parent, so the
    // main window's own toolbar menu does not open from here.
    setContextMenuPolicy(Qt::PreventContextMenu);
    layout()->setSpacing(groupSpacing);
    setContentsMargins(4, 3, 8, 3);

    // It names the current branch, whose name can be of any length: measured only on its start.
    m_subtitle = new ElidedLabel(Qt::ElideRight, this);
    m_subtitle->setObjectName(QStringLiteral("windowSubtitle"));
    m_subtitle->setAsksForWholeText(true);
    m_subtitle->setFont(DesignFonts::system(12));
    m_subtitle->setContentsMargins(8, 0, 12, 0);
    addWidget(m_subtitle);

    // Takes up the spare width, so the groups added after it gather at the far end.
    auto* spacer = new QWidget(this);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    addWidget(spacer);

    // Remote sync. The fetch help names the remotes, which follow the store.
    m_fetch = makeButton(QStringLiteral("fetchButton"), QStringLiteral("Fetch"), {});
    // The string names the operation to the store and is separate from the button's title: "Pull
    // with Rebase" passes "PullRebase".
    connect(m_fetch, &QToolButton::clicked, this, [this] { m_store.performRemoteAction(QStringLiteral("Fetch")); });
    m_pull = makeButton(QStringLiteral("pullButton"), QStringLiteral("Pull"),
                        helpWithShortcut(QStringLiteral("Pull from upstream"), u"⇧⌘L"));
    connect(m_pull, &QToolButton::clicked, this, [this] { m_store.performRemoteAction(QStringLiteral("Pull")); });
    m_pullRebase = makeButton(QStringLiteral("pullRebaseButton"), QStringLiteral("Pull with Rebase"),
                              QStringLiteral("Pull with Rebase (git pull --rebase)"));
    connect(m_pullRebase, &QToolButton::clicked, this,
            [this] { m_store.performRemoteAction(QStringLiteral("PullRebase")); });
    m_push = makeButton(QStringLiteral("pushButton"), QStringLiteral("Push"),
                        helpWithShortcut(QStringLiteral("Push to upstream"), u"⇧⌘P"));
    connect(m_push, &QToolButton::clicked, this, [this] { m_store.performRemoteAction(QStringLiteral("Push")); });
    // Only asks: the confirmation chooses between lease and force and starts the push.
    m_forcePush = makeButton(QStringLiteral("forcePushButton"), QStringLiteral("Force Push"),
                             QStringLiteral("Force Push (asks for confirmation — --force-with-lease or --force)"));
    connect(m_forcePush, &QToolButton::clicked, this,
            [this] { m_store.setIsForcePushConfirmationPresented(true); });

    // Workspace tools.
    m_saveStash = makeButton(QStringLiteral("saveStashButton"), QStringLiteral("Save Stash"),
                             helpWithShortcut(QStringLiteral("Save Stash"), u"⌥⌘S"));
    connect(m_saveStash, &QToolButton::clicked, this, [this] { m_store.setIsNewStashSheetPresented(true); });
    m_popStash = makeButton(QStringLiteral("popStashButton"), QStringLiteral("Pop Stash"),
                            QStringLiteral("Pop Latest Stash (stash@{0})"));
    connect(m_popStash, &QToolButton::clicked, this, [this] { m_store.popLatestStash(true); });
    m_reflog = makeButton(QStringLiteral("reflogButton"), QStringLiteral("Reflog"),
                          QStringLiteral("Git Reflog — Time Machine & Recovery (Undo accidental reset/rebase/delete)"));
    connect(m_reflog, &QToolButton::clicked, this, [this] { m_store.openReflogInspector(); });
    // followStore leaves this button's enabled state alone, so the console can be toggled without
    // an active repository.
    m_console = makeButton(QStringLiteral("activityConsoleButton"), QStringLiteral("Activity Console"),
                           helpWithShortcut(QStringLiteral("Toggle Bottom Dock — Git Console / Terminal"), u"⇧⌘Y"));
    connect(m_console, &QToolButton::clicked, this, [this] { m_store.toggleBottomGitConsole(); });

    m_terminal = makeButton(QStringLiteral("terminalButton"), QStringLiteral("Terminal"),
                            QStringLiteral("Click to toggle ")
                                + helpWithShortcut(QStringLiteral("Built-in Terminal"), u"⌃`")
                                + QStringLiteral(", or open menu for Terminal / Editor / File Manager"));
    // Splits the button: its main part emits clicked and toggles the terminal, while the arrow
    // beside it opens the menu.
    m_terminal->setPopupMode(QToolButton::MenuButtonPopup);
    connect(m_terminal, &QToolButton::clicked, this, [this] { m_store.toggleEmbeddedTerminal(); });
    m_terminalMenu = new QMenu(m_terminal);
    m_terminalMenu->setObjectName(QStringLiteral("terminalMenu"));
    // Adds one menu entry and returns it, so that the loop below can keep those it has to show and
    // hide later.
    const auto addEntry = [this](const QString& text, const QString& objectName, std::function<void()> action) {
        QAction* entry = m_terminalMenu->addAction(text);
        entry->setObjectName(objectName);
        // With the toolbar as context object the connection ends when the toolbar goes, so an
        // action never runs with a dangling `this`.
        connect(entry, &QAction::triggered, this, std::move(action));
        return entry;
    };
    addEntry(helpWithShortcut(QStringLiteral("Toggle Built-in Terminal"), u"⌃`"),
             QStringLiteral("toggleTerminalAction"), [this] { m_store.toggleEmbeddedTerminal(); });
    m_terminalMenu->addSeparator();
    // The desktop's own terminal ("Terminal") is always offered: with none installed, choosing it says what
    // was looked for. The terminals known by their names are offered only where they are installed.
    QHash<QString, QAction*> namedTerminals;
    for (const QString& application : PreferredApplications::terminalNames) {
        // One name serves as label, as part of the object name and as the argument to the store:
        // "Terminal" gives "Open in Terminal" and "openInTerminalAction". It is captured by value
        // because the click comes long after the loop.
        QAction* entry = addEntry(QStringLiteral("Open in ") + application, QStringLiteral("openIn%1Action").arg(application),
                                  [this, application] { m_store.openActiveRepoInExternalApp(application); });
        if (application != PreferredApplications::defaultTerminal) namedTerminals.insert(application, entry);
    }
    // Holds its own copy of the hash, since the menu's signal calls it after the constructor has
    // returned. The actions in it belong to the menu, so they exist whenever that signal is sent.
    const auto offerInstalledTerminals = [namedTerminals] {
        const QStringList runnable = runnableApplications(namedTerminals.keys(), ApplicationSearchPaths::ofSession());
        for (auto it = namedTerminals.cbegin(); it != namedTerminals.cend(); ++it) it.value()->setVisible(runnable.contains(it.key()));
    };
    // Sets the visibility once now, so the entries are already right before the menu first opens;
    // after that each opening checks again.
    offerInstalledTerminals();
    connect(m_terminalMenu, &QMenu::aboutToShow, this, offerInstalledTerminals);
    m_terminalMenu->addSeparator();
    addEntry(QStringLiteral("Open in Preferred Code Editor"), QStringLiteral("openInEditorAction"),
             [this] { m_store.openActiveRepoInPreferredEditor(); });
    // The string passed is a key for the store and differs from the label the user reads.
    addEntry(QStringLiteral("Show in File Manager"), QStringLiteral("showInFileManagerAction"),
             [this] { m_store.openActiveRepoInExternalApp(QStringLiteral("Finder")); });
    // setMenu takes no ownership; the menu is deleted with the button because the button is its
    // parent.
    m_terminal->setMenu(m_terminalMenu);

    // Moves the buttons out of the toolbar into a group widget, which becomes their parent. The
    // order of the calls below is the order on screen.
    const auto addGroup = [this](const QString& objectName, std::initializer_list<QToolButton*> buttons) {
        auto* group = new ToolbarGroup(objectName, this);
        for (QToolButton* button : buttons) group->addButton(button);
        addWidget(group);
    };
    addGroup(QStringLiteral("fetchGroup"), {m_fetch});
    addGroup(QStringLiteral("pullGroup"), {m_pull, m_pullRebase});
    addGroup(QStringLiteral("pushGroup"), {m_push, m_forcePush});
    addGroup(QStringLiteral("stashGroup"), {m_saveStash, m_popStash});
    addGroup(QStringLiteral("reflogGroup"), {m_reflog, m_console});
    addGroup(QStringLiteral("terminalGroup"), {m_terminal});

    // The list compiles only while these signals share one signature; a signal with other
    // parameters needs a connect of its own. When several fire for one change, followStore simply
    // works out the same state again.
    for (const auto signal : {&WorkspaceStore::screenModeChanged, &WorkspaceStore::repositoriesChanged,
                              &WorkspaceStore::activeRepositoryIDChanged, &WorkspaceStore::isRunningGitOperationChanged,
                              &WorkspaceStore::activeRemotesChanged})
        connect(&store, signal, this, &MainToolbar::followStore);
    // Comes last because it touches every button. It also gives the buttons their first icons,
    // which makeButton does not set.
    followStore();
}

// Makes a button without icon or place: updateIcons supplies the one and addGroup the other.
QToolButton* MainToolbar::makeButton(const QString& objectName, const QString& title, const QString& toolTip) {
    auto* button = new QToolButton(this);
    button->setObjectName(objectName);
    button->setText(title);  // shown as the symbol; read out by screen readers
    button->setToolTip(toolTip);
    button->setAutoRaise(true);
    // A click leaves the keyboard focus where it was, for instance in a text field.
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setMinimumSize(buttonMinimumSize);
    return button;
}

void MainToolbar::setSubtitle(const QString& subtitle) { m_subtitle->setFullText(subtitle); }

// Brings titles, tooltip, enabled states and icons in line with the store. It can run at any time
// and any number of times, since it depends on nothing from the run before.
void MainToolbar::followStore() {
    const auto repository = m_store.activeRepository();
    const bool unavailable = workspaceUnavailable(m_store);
    const bool running = m_store.isRunningGitOperation();
    // Remote operations also wait for a running git operation to end; the stash, reflog and
    // terminal buttons below depend on the workspace alone.
    const bool canTransfer = !unavailable && !running;

    // Without a repository the count is 0, which drops the number from the title.
    m_pull->setText(titleWithCount(QStringLiteral("Pull"), repository ? repository->behindCount : 0));
    m_push->setText(titleWithCount(QStringLiteral("Push"), repository ? repository->aheadCount : 0));
    // A remote's name comes from the repository's configuration, so it is shown as plain text.
    m_fetch->setToolTip(plainToolTip(helpWithShortcut(QStringLiteral("Fetch from ") + fetchSource(m_store), u"⇧⌘F")));

    for (QToolButton* button : {m_fetch, m_pull, m_pullRebase, m_push, m_forcePush}) button->setEnabled(canTransfer);
    // The order matters: only when `unavailable` is false is `repository` known to be set, and &&
    // stops before the dereference otherwise.
    m_saveStash->setEnabled(!unavailable && !repository->workingCopyFiles.isEmpty());
    m_popStash->setEnabled(!unavailable && !repository->stashes.isEmpty());
    m_reflog->setEnabled(!unavailable);
    m_terminal->setEnabled(!unavailable);
    updateIcons();
}

// Draws every icon anew, because tint, badge and pixel ratio are fixed in the pixmaps and cannot
// be changed afterwards.
void MainToolbar::updateIcons() {
    const QPalette& colors = palette();
    const qreal ratio = devicePixelRatioF();
    const QColor normal = ForegroundStyle::secondary(colors);
    const QColor disabled = KelvoTheme::withOpacity(ForegroundStyle::primary(colors), 0.25);
    const auto repository = m_store.activeRepository();
    const bool unavailable = workspaceUnavailable(m_store);

    // The icon size is set along with the icon, since a badge makes it wider than the bare symbol;
    // with a size left over from before, Qt would shrink the wider picture to fit.
    const auto setIcon = [&](QToolButton* button, const QString& symbol, int ahead = 0, int behind = 0) {
        const ToolbarIcon icon = toolbarIcon(symbol, normal, disabled, colors, ratio, ahead, behind);
        button->setIcon(icon.icon);
        button->setIconSize(icon.size);
    };
    setIcon(m_fetch, QStringLiteral("arrow.down.circle"));
    // The counts the titles carry, as the design system's badge.
    setIcon(m_pull, QStringLiteral("arrow.down.to.line"), 0, repository ? repository->behindCount : 0);
    setIcon(m_pullRebase, QStringLiteral("arrow.trianglehead.2.clockwise.rotate.90"));
    // Push passes only the ahead count, as Pull passes only the behind count, so each badge shows
    // the number in its own button's title.
    setIcon(m_push, QStringLiteral("arrow.up.to.line"), repository ? repository->aheadCount : 0, 0);
    setIcon(m_saveStash, QStringLiteral("tray.and.arrow.down"));
    setIcon(m_popStash, QStringLiteral("tray.and.arrow.up"));
    setIcon(m_reflog, QStringLiteral("clock.arrow.2.circlepath"));
    setIcon(m_console, QStringLiteral("list.bullet.rectangle"));
    setIcon(m_terminal, QStringLiteral("terminal"));

    // Force Push keeps its signal colour while a transfer merely holds it back, and greys out only when
    // there is no workspace to push from. The coral is taken as far as the toolbar's other symbols stand
    // from the window.
    const QColor coral = ForegroundStyle::signal(KelvoTheme::coralSignal(), colors);
    // With no workspace both states are grey. Otherwise the disabled state, seen while a git
    // operation runs, is the coral at 0.55. No counts are passed, so there is no badge.
    const ToolbarIcon forcePush = toolbarIcon(QStringLiteral("arrow.up.to.line.circle"), unavailable ? disabled : coral,
                                              unavailable ? disabled : KelvoTheme::withOpacity(coral, 0.55), colors,
                                              ratio);
    m_forcePush->setIcon(forcePush.icon);
    m_forcePush->setIconSize(forcePush.size);
}

void MainToolbar::changeEvent(QEvent* event) {
    // The icons carry the old colours in their pixels and would keep them. Enabled states and
    // titles do not depend on the palette, so followStore is not needed.
    if (event->type() == QEvent::PaletteChange) updateIcons();
    QToolBar::changeEvent(event);
}
