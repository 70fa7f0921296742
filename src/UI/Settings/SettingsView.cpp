/*
 * Builds the five tabs, puts a tinted symbol on each and fixes the window content's size once,
 * from the height the General tab needs. The order of the addTab calls matters twice: tab 0 is the
 * one measured, and each tab's position picks its symbol. After construction only a palette change
 * brings work here, as the symbols are then drawn again.
 */
#include "UI/Settings/SettingsView.h"

#include "UI/DesignSystem/SymbolPixmap.h"
#include "UI/GitHub/GitHubAccountView.h"
#include "UI/Settings/AITemplatesSettingsTab.h"
#include "UI/Settings/DiffFontSettingsTab.h"
#include "UI/Settings/GeneralSettingsTab.h"
#include "UI/Settings/GitEngineSettingsTab.h"
#include "UI/Settings/SettingsForm.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTabBar>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace {

// In the order of the addTab calls below, since paintTabSymbols indexes this array by tab
// position. A new tab needs an entry at the same place.
constexpr std::array<QStringView, 5> tabSymbols{u"gearshape", u"arrow.triangle.branch", u"sparkles",
                                                 u"person.crop.circle", u"doc.text.magnifyingglass"};

// The GitHub account pane, padded on every side, in a scroll area of its own: signed out, with the browser
// sign-in open, it is taller than the window.
QWidget* githubTab(WorkspaceStore& store, QWidget* parent) {
    // Has no parent yet; the scroll area takes ownership of it.
    auto* padded = new QWidget;
    auto* layout = new QVBoxLayout(padded);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->addWidget(new GitHubAccountView(store, padded));
    layout->addStretch(1);
    QScrollArea* area = SettingsForm::scrolling(padded, parent);
    area->setObjectName("githubSettingsTab");
    return area;
}

} // namespace

SettingsView::SettingsView(WorkspaceStore& store, QWidget* parent) : QWidget(parent) {
    setObjectName("SettingsView");
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName("settingsTabs");
    m_tabs->setDocumentMode(true);
    m_tabs->addTab(new GeneralSettingsTab(store, m_tabs), QStringLiteral("General"));
    m_tabs->addTab(new GitEngineSettingsTab(store, m_tabs), QStringLiteral("Git Engine"));
    // A doubled ampersand shows as one; a single one would mark the next character as a shortcut.
    m_tabs->addTab(new AITemplatesSettingsTab(store, m_tabs), QStringLiteral("AI && Templates"));
    m_tabs->addTab(githubTab(store, m_tabs), QStringLiteral("GitHub"));
    m_tabs->addTab(new DiffFontSettingsTab(m_tabs), QStringLiteral("Diff && Font"));
    // Runs once all tabs are in, because it loops over those the widget holds.
    paintTabSymbols();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 6, 0, 0);
    layout->addWidget(m_tabs);
    // The top margin, tab bar and form are added up. With a bar of 30, a form of 500 gives 6 + 30
    // + 500 = 536, while a form of 380 gives 416 and the minimum of 450 wins.
    setFixedSize(smallestSize.width(), std::max(smallestSize.height(), layout->contentsMargins().top() +
                                                                          m_tabs->tabBar()->sizeHint().height() +
                                                                          generalTabHeight()));
}

// The height of the General tab's form at the window's width, no more than the screen leaves.
int SettingsView::generalTabHeight() const {
    // Relies on the General tab being first and holding a SettingsForm.
    const auto* form = m_tabs->widget(0)->findChild<SettingsForm*>();
    // Wrapped notes make the form's height depend on its width, so it is asked for the height at
    // the fixed width.
    const int height = form->hasHeightForWidth() ? form->heightForWidth(smallestSize.width()) : form->sizeHint().height();
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Room for the window's title bar and the desktop's panels.
    constexpr int screenMargin = 120;
    // With 768 available, a form of 900 is cut to 648; without a screen the height is used as it
    // is.
    return screen ? std::min(height, screen->availableGeometry().height() - screenMargin) : height;
}

void SettingsView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The icons are pixmaps with the colour already drawn in, so they don't follow a new palette
    // by themselves.
    if (event->type() == QEvent::PaletteChange) paintTabSymbols();
}

void SettingsView::paintTabSymbols() {
    const QColor tint = palette().color(QPalette::WindowText);
    for (int tab = 0; tab < m_tabs->count(); ++tab)
        m_tabs->setTabIcon(tab, QIcon(symbolPixmap(tabSymbols[tab], QSizeF(16, 16), tint, devicePixelRatioF())));
}
