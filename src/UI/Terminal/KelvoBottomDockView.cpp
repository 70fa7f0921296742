/*
 * Keeps the store's chosen tab, the list of sessions and the widgets that show them in step. A
 * click in the tab picker goes to the store, whose change signal comes back through followTab; a
 * session that is opened, selected or closed changes m_activeSessionID and ends in
 * followActiveSession, which marks the strip, attaches the terminal view and refreshes the cd
 * button. After the session list changes, the strip has to be rebuilt before followActiveSession
 * runs, because the strip's tabs refer to the sessions. The first shell waits until the dock is
 * visible with the Terminal tab chosen.
 */
#include "UI/Terminal/KelvoBottomDockView.h"

#include "Core/State/LocalPath.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/ActivityConsole/GitActivityConsoleView.h"
#include "UI/DesignSystem/CompactButton.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/PlainLabels.h"
#include "UI/Sheets/FolderEditorControls.h"
#include "UI/Sheets/SegmentedControl.h"
#include "UI/Support/PlainToolTip.h"
#include "UI/Support/SettingsNotifier.h"
#include "UI/Support/ShortcutText.h"
#include "UI/TabStrip/StripButton.h"
#include "UI/TabStrip/StripColors.h"
#include "UI/Terminal/DockResizeHandle.h"
#include "UI/Terminal/KelvoTerminalSession.h"
#include "UI/Terminal/TerminalHostView.h"
#include "UI/Terminal/TerminalSessionTab.h"
#include "UI/Terminal/TerminalView.h"

#include <QDir>
#include <QHBoxLayout>
#include <QSettings>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

StripButton* symbolButton(const char* objectName, const QString& symbol, qreal size, QFont::Weight weight,
                          QSize frame, const QString& toolTip, QWidget* parent) {
    auto* button = new StripButton(parent);
    button->setObjectName(objectName);
    button->setToolTip(toolTip);
    button->setCursor(Qt::PointingHandCursor);
    button->setLook({.parts = {{.isSymbol = true,
                                .value = symbol,
                                .font = DesignFonts::system(size, weight),
                                .tone = StripButton::Tone::secondary}},
                     .fixedSize = frame});
    return button;
}

QFrame* verticalDivider(QWidget* parent) {
    auto* divider = new QFrame(parent);
    divider->setFrameShape(QFrame::VLine);
    divider->setFixedSize(1, 14);
    // HexArgb keeps the separator's transparency, which the plain colour name would drop. The
    // colour is read once, when the divider is made.
    divider->setStyleSheet(QStringLiteral("color: %1").arg(StripColors::separator(parent->palette()).name(QColor::HexArgb)));
    return divider;
}

}  // namespace

KelvoBottomDockView::KelvoBottomDockView(WorkspaceStore& store, QWidget* parent)
    : QWidget(parent), m_store(store) {
    setObjectName("KelvoBottomDockView");
    setFixedHeight(m_dockHeight);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_resizeHandle = new DockResizeHandle(this);
    layout->addWidget(m_resizeHandle);
    layout->addWidget(buildTabBar());
    layout->addWidget(horizontalDivider(this));

    m_content = new QStackedWidget(this);
    m_content->setObjectName("dockContent");
    m_terminalHost = new TerminalHostView(m_content);
    m_console = new GitActivityConsoleView(m_content);
    m_content->addWidget(m_terminalHost);
    m_content->addWidget(m_console);
    layout->addWidget(m_content, 1);

    connect(m_resizeHandle, &DockResizeHandle::dragged, this, [this](qreal translation) {
        // The travel counts from the press, so each report is applied to the height at the start
        // of the drag, not to the latest one. Upwards is negative: from 190, a travel of -50 gives
        // 240.
        if (!m_dragStartHeight) m_dragStartHeight = m_dockHeight;
        setDockHeight(*m_dragStartHeight - translation);
    });
    // Forgetting the start height lets the next drag begin from the height this one left.
    connect(m_resizeHandle, &DockResizeHandle::dragEnded, this, [this] { m_dragStartHeight.reset(); });
    connect(&m_store, &WorkspaceStore::activeBottomDockTabChanged, this, &KelvoBottomDockView::followTab);
    // The cd button depends on which repository is active and on its name and path, so either
    // signal refreshes it.
    for (const auto signal : {&WorkspaceStore::activeRepositoryIDChanged, &WorkspaceStore::repositoriesChanged})
        connect(&m_store, signal, this, &KelvoBottomDockView::updateCdButton);
    // A new size from the Settings window reaches every open shell at once, not only the next one shown.
    connect(&SettingsNotifier::shared(), &SettingsNotifier::changed, this, [this](const QString& key) {
        if (key != QLatin1String(fontSizeKey)) return;
        const double size = terminalFontSize();
        for (const auto& session : m_sessions) session->updateFontSize(size);
    });
    // Runs last because it uses the picker, the terminal controls and the content stack. The dock
    // is not visible yet, so this call starts no shell.
    followTab();
}

// The sessions go before the widgets that show their views.
KelvoBottomDockView::~KelvoBottomDockView() { m_sessions.clear(); }

// Everything that only makes sense for the Terminal tab sits inside m_terminalControls, so
// followTab can hide it in one call; the picker and the hide button stay outside it and remain in
// view on both tabs.
QWidget* KelvoBottomDockView::buildTabBar() {
    auto* bar = new QWidget(this);
    bar->setObjectName("dockTabBar");
    bar->setAutoFillBackground(true);
    bar->setBackgroundRole(QPalette::Window);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 6, 12, 6);
    row->setSpacing(10);

    QStringList labels;
    // Labels follow the order of allBottomDockTabCases(), so a picker index is also an index into
    // that list. The click handler below and followTab both depend on this.
    for (const BottomDockTab tab : allBottomDockTabCases()) labels.append(rawValue(tab));
    m_tabPicker = new SegmentedControl(labels, bar);
    m_tabPicker->setObjectName("dockTabPicker");
    m_tabPicker->setAccessibleName(QStringLiteral("Dock Tab"));
    m_tabPicker->setTitledWidth(215);
    connect(m_tabPicker, &SegmentedControl::currentIndexChanged, this,
            [this](int index) { m_store.setActiveBottomDockTab(allBottomDockTabCases()[size_t(index)]); });
    row->addWidget(m_tabPicker);

    m_terminalControls = new QWidget(bar);
    auto* controls = new QHBoxLayout(m_terminalControls);
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setSpacing(10);
    controls->addWidget(verticalDivider(m_terminalControls));

    auto* strip = new SidewaysScrollArea(m_terminalControls);
    strip->setObjectName("sessionStrip");
    auto* stripContent = new QWidget(strip);
    stripContent->setAutoFillBackground(false);
    m_sessionRow = new QHBoxLayout(stripContent);
    m_sessionRow->setContentsMargins(0, 0, 0, 0);
    m_sessionRow->setSpacing(4);
    // The content widget takes the row's size hint, so it grows and shrinks as session tabs come
    // and go.
    m_sessionRow->setSizeConstraint(QLayout::SetFixedSize);
    auto* newSession = symbolButton("newSessionButton", QStringLiteral("plus"), 11, QFont::Medium, QSize(22, 20),
                                    QStringLiteral("New Terminal Tab"), stripContent);
    connect(newSession, &StripButton::clicked, this, [this] { spawnNewSession(currentRepoExpandedPath()); });
    // Added first, but it stays the last item: rebuildSessionStrip inserts the tabs in front of
    // it.
    m_sessionRow->addWidget(newSession);
    strip->setWidget(stripContent);
    strip->setFixedHeight(24);
    strip->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    controls->addWidget(strip, 1);
    controls->addSpacing(6);

    m_cdButton = new CompactButton(QString(), CompactButton::Look::bordered, CompactButton::Size::mini,
                                   m_terminalControls);
    m_cdButton->setObjectName("cdButton");
    m_cdButton->setSymbol(QStringLiteral("folder.badge.gearshape"));
    m_cdButton->setFont(DesignFonts::system(10.5, QFont::Medium));
    connect(m_cdButton, &CompactButton::clicked, this, [this] {
        // The session may refuse, for example while a program has the foreground. Its folder then
        // stays as it was and the button remains shown.
        if (auto* session = activeSession()) session->changeDirectory(currentRepoExpandedPath());
        updateCdButton();
    });
    controls->addWidget(m_cdButton);

    auto* clear = symbolButton("clearTerminalButton", QStringLiteral("trash"), 11, QFont::Normal, QSize(22, 20),
                               QStringLiteral("Clear Terminal (Ctrl+L)"), m_terminalControls);
    connect(clear, &StripButton::clicked, this, [this] {
        if (auto* session = activeSession()) session->clearBuffer();
    });
    auto* restart = symbolButton("restartShellButton", QStringLiteral("arrow.clockwise"), 11, QFont::Normal,
                                 QSize(22, 20), QStringLiteral("Restart Shell"), m_terminalControls);
    connect(restart, &StripButton::clicked, this, [this] {
        if (auto* session = activeSession()) session->restart();
    });
    auto* external = symbolButton("externalTerminalButton", QStringLiteral("arrow.up.forward.app"), 11, QFont::Normal,
                                  QSize(22, 20), QStringLiteral("Open in External Terminal"),
                                  m_terminalControls);
    connect(external, &StripButton::clicked, &m_store, &WorkspaceStore::openActiveRepoInPreferredTerminal);
    for (auto* button : {clear, restart, external}) controls->addWidget(button);
    row->addWidget(m_terminalControls, 1);

    auto* hide = symbolButton("hideDockButton", QStringLiteral("xmark"), 11, QFont::DemiBold, QSize(22, 22),
                              ShortcutText::withShortcut(QStringLiteral("Hide Bottom Panel"),
                                                         ShortcutText::fromGlyphs(u"⌃`")),
                              bar);
    connect(hide, &StripButton::clicked, this, [this] {
        // The dock is wanted while either flag is set, so clearing only one could leave it open.
        m_store.setIsBottomDockPresented(false);
        m_store.setIsActivityConsolePresented(false);
    });
    // With the terminal controls hidden, this spacer takes the free width and keeps the hide
    // button at the right edge; with them shown, their stretch of 1 takes the width instead.
    row->addStretch(0);
    row->addWidget(hide);
    return bar;
}

// Reads the setting afresh on each call. A missing value gives 12, text that is no number converts
// to 0 and so gives 12 too, and a value outside 6 to 48 is replaced by 12 rather than moved to the
// nearest limit: 60 gives 12, not 48.
double KelvoBottomDockView::terminalFontSize() const {
    const double size = QSettings().value(fontSizeKey, 12.0).toDouble();
    return size >= 6 && size <= 48 ? size : 12.0;
}

QString KelvoBottomDockView::currentRepoExpandedPath() const {
    const auto repository = m_store.activeRepository();
    if (!repository || repository->localPath.isEmpty()) return QDir::homePath();
    return expandedLocalPath(repository->localPath);
}

KelvoTerminalSession* KelvoBottomDockView::activeSession() const {
    if (m_sessions.empty()) return nullptr;
    // An empty m_activeSessionID equals no session's id, so it falls through to the first session
    // just as an unknown id does. The stored id is left unchanged.
    const auto match = std::find_if(m_sessions.begin(), m_sessions.end(),
                                    [this](const auto& session) { return session->id() == m_activeSessionID; });
    return match != m_sessions.end() ? match->get() : m_sessions.front().get();
}

// The vector holds pointers, so the returned reference stays valid when more sessions are added,
// until this one is closed. The new session becomes the active one whichever was selected before.
KelvoTerminalSession& KelvoBottomDockView::spawnNewSession(const QString& path) {
    auto& session = *m_sessions.emplace_back(std::make_unique<KelvoTerminalSession>(path, terminalFontSize()));
    connect(&session, &KelvoTerminalSession::currentDirectoryChanged, this, &KelvoBottomDockView::updateCdButton);
    m_activeSessionID = session.id();
    // Constructing a session starts no shell, so it is started here, after the folder signal is
    // connected.
    if (!session.isRunning()) session.startProcess();
    rebuildSessionStrip();
    followActiveSession();
    return session;
}

// The set of sessions is unchanged, so the strip needs no rebuild, only new marking.
void KelvoBottomDockView::selectSession(const QUuid& id) {
    m_activeSessionID = id;
    followActiveSession();
}

void KelvoBottomDockView::closeSession(const QUuid& id) {
    const auto match = std::find_if(m_sessions.begin(), m_sessions.end(),
                                    [&id](const auto& session) { return session->id() == id; });
    if (match == m_sessions.end()) return;
    // Moved out of the vector so that the session outlives the strip tabs that refer to it:
    // rebuildSessionStrip deletes those first, and the session goes with its view when this method
    // returns.
    std::unique_ptr<KelvoTerminalSession> closed = std::move(*match);
    closed->stop();
    m_sessions.erase(match);
    // Closing the active session selects the last one left: with A, B and C open, closing A
    // selects C. Closing another session keeps the selection. When none is left the id is cleared,
    // and a replacement shell waits for the next showEvent or followTab.
    if (m_activeSessionID == id)
        m_activeSessionID = m_sessions.empty() ? std::nullopt : std::optional(m_sessions.back()->id());
    rebuildSessionStrip();
    followActiveSession();
}

void KelvoBottomDockView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A dock built with the Terminal tab chosen gets its first shell here, since the followTab
    // call in the constructor came too early for that.
    spawnFirstSessionIfNeeded();
    followActiveSession();
}

void KelvoBottomDockView::followTab() {
    const BottomDockTab tab = m_store.activeBottomDockTab();
    // Kept in a variable so that begin and end belong to the same container.
    const auto tabs = allBottomDockTabCases();
    m_tabPicker->setCurrentIndex(int(std::find(tabs.begin(), tabs.end(), tab) - tabs.begin()));
    const bool terminal = tab == BottomDockTab::terminal;
    m_terminalControls->setVisible(terminal);
    m_content->setCurrentWidget(terminal ? static_cast<QWidget*>(m_terminalHost) : m_console);
    spawnFirstSessionIfNeeded();
    followActiveSession();
}

// Does nothing once a session exists, so callers may repeat it freely. A dock opened on the Git
// Console starts no shell until the Terminal tab is chosen.
void KelvoBottomDockView::spawnFirstSessionIfNeeded() {
    if (isVisible() && m_sessions.empty() && m_store.activeBottomDockTab() == BottomDockTab::terminal)
        spawnNewSession(currentRepoExpandedPath());
}

void KelvoBottomDockView::rebuildSessionStrip() {
    // Deleting a widget also takes it out of its layout, which leaves only the new-session button
    // in m_sessionRow.
    for (auto* tab : m_sessionTabs) delete tab;
    m_sessionTabs.clear();
    auto* stripContent = m_sessionRow->parentWidget();
    for (const auto& session : m_sessions) {
        auto* tab = new TerminalSessionTab(*session, stripContent);
        // A lone session cannot be closed from the strip. Since all tabs are made anew, the first
        // one becomes closable as soon as a second session opens.
        tab->setClosable(m_sessions.size() >= 2);
        // The handlers keep the id, not a pointer: a queued close for a session that has gone in
        // the meantime finds no match in closeSession and does nothing.
        const QUuid id = session->id();
        connect(tab, &TerminalSessionTab::selected, this, [this, id] { selectSession(id); });
        // Deferred: the tab that asks is deleted when the strip is rebuilt.
        connect(tab, &TerminalSessionTab::closeRequested, this, [this, id] { QMetaObject::invokeMethod(this, [this, id] { closeSession(id); }, Qt::QueuedConnection); });
        // Inserts in front of the new-session button: with only the button there, count is 1 and
        // the first tab goes to index 0, the second to index 1, so the tabs keep the order of
        // m_sessions.
        m_sessionRow->insertWidget(m_sessionRow->count() - 1, tab);
        m_sessionTabs.push_back(tab);
    }
}

void KelvoBottomDockView::followActiveSession() {
    KelvoTerminalSession* active = activeSession();
    for (auto* tab : m_sessionTabs) tab->setActive(&tab->session() == active);
    // While the Git Console is chosen, an active session leaves the host as it is, and followTab
    // calls this again when the Terminal tab returns. Without any session the host is emptied
    // whichever tab is chosen.
    if (active && m_store.activeBottomDockTab() == BottomDockTab::terminal) {
        active->updateFontSize(terminalFontSize());
        m_terminalHost->attach(active->terminalView());
    } else if (!active) {
        m_terminalHost->attach(nullptr);
    }
    updateCdButton();
}

void KelvoBottomDockView::updateCdButton() {
    const auto repository = m_store.activeRepository();
    const KelvoTerminalSession* session = activeSession();
    const QString path = currentRepoExpandedPath();
    // The repository is checked as well as the path, because currentRepoExpandedPath falls back to
    // the home folder and the button would otherwise offer a cd to it under no repository's name.
    const bool shown = session && repository && !repository->localPath.isEmpty() && session->currentDirectory() != path;
    if (shown) {
        // Qt reads a single & in button text as the mark of a keyboard mnemonic, so it is doubled:
        // "R&D" is set as "R&&D" and shows as "R&D". The replacement works on a copy of the name.
        m_cdButton->setText(QStringLiteral("cd ") + QString(repository->name).replace(u'&', QStringLiteral("&&")));
        m_cdButton->setToolTip(plainToolTip(QStringLiteral("cd into ") + path));
    }
    m_cdButton->setVisible(shown);
}

// Rounds first, then clamps to 140 to 540: a drag from 190 with a travel of -400 asks for 590 and
// gets 540. A height that comes out the same returns early and causes no new layout.
void KelvoBottomDockView::setDockHeight(qreal height) {
    const int clamped = std::clamp(int(std::lround(height)), minimumHeight, maximumHeight);
    if (clamped == m_dockHeight) return;
    m_dockHeight = clamped;
    setFixedHeight(m_dockHeight);
}
