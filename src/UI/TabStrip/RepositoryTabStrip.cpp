/*
 * Shows the store's open repositories as a row of tab buttons and turns clicks into calls on the
 * store. A click on a tab does not alter the row itself: the row is rebuilt when one of the
 * store's signals runs followStore(). updateTabs() then works out the contents, matches the number
 * of buttons to them, fills them in, scrolls the active tab into view and last marks the tabs the
 * edge cuts through, since that needs final positions and the final scroll value. Scrolling and
 * resizing repeat only the marking, through the scroll bar's signals.
 */
#include "UI/TabStrip/RepositoryTabStrip.h"

#include "Core/Models/ChangedFileCount.h"
#include "Core/Models/KelvoTheme.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/Repositories/RepositoryChangeText.h"
#include "UI/TabStrip/RepositoryTabButton.h"
#include "UI/TabStrip/StripButton.h"
#include "UI/TabStrip/StripColors.h"
#include "UI/Support/MenuText.h"
#include "UI/Support/OpenLocalRepositoryPanel.h"
#include "UI/Support/ShortcutText.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

// With the one pixel the outer layout leaves free at the bottom, this makes up stripHeight: 33 + 1
// = 34.
constexpr int rowHeight = 33;
constexpr int sideInset = 10;
constexpr int itemSpacing = 4;

// The tabs side by side, as wide as they need while there is room; a mouse wheel turned up and down
// scrolls them sideways, as there is nothing to scroll vertically. The active tab stays in view, also when
// the window narrows.
class TabScrollArea final : public QScrollArea {
public:
    explicit TabScrollArea(QWidget* parent) : QScrollArea(parent) {
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The row of tabs keeps its own width rather than being fitted to the viewport; what does
        // not fit becomes the scroll bar's range, which works although the bar itself is hidden.
        setWidgetResizable(false);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        viewport()->setAutoFillBackground(false);
        setFocusPolicy(Qt::NoFocus);
    }

    QSize sizeHint() const override {
        // Follows the row's width, so the area asks for just what its tabs need. Whoever changes
        // the row has to call updateGeometry() for the outer layout to ask again.
        return widget() ? QSize(widget()->sizeHint().width(), rowHeight) : QSize(0, rowHeight);
    }
    // With a minimum width of zero, a narrow window shrinks this area and the tabs scroll, instead
    // of the tabs holding the window wide.
    QSize minimumSizeHint() const override { return QSize(0, rowHeight); }

    // Scrolls `tab` into view now and whenever the area changes size; none stops following.
    void keepInView(QWidget* tab) {
        // Stored before the null check, so that passing null really ends the following. The
        // QPointer turns null by itself when the tab is deleted, which makes a later resize do
        // nothing here.
        m_keptInView = tab;
        if (!tab) return;
        if (QLayout* row = widget()->layout()) row->activate();  // the tab's place, before it is painted
        ensureWidgetVisible(tab, /*xmargin*/ 12, /*ymargin*/ 0);
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        // The base class goes first, as it brings the scroll range up to date for the new size;
        // scrolling before that would be held to the old range.
        QScrollArea::resizeEvent(event);
        keepInView(m_keptInView);
    }

    void wheelEvent(QWheelEvent* event) override {
        const QPoint delta = event->angleDelta();
        // A sideways turn wins over an up and down one. One notch of a common wheel reports 120,
        // so turning it up moves the view 60 pixels to the left; the scroll bar keeps the value
        // within its range.
        const int steps = delta.x() != 0 ? delta.x() : delta.y();
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - steps / 2);
        event->accept();
    }

private:
    QPointer<QWidget> m_keptInView;
};

// The short vertical line between the library button and the tabs.
class StripDivider final : public QWidget {
public:
    // Seven wide: the line of one pixel with three free pixels on either side, which is why it is
    // painted at x 3.
    explicit StripDivider(QWidget* parent) : QWidget(parent) { setFixedSize(1 + 2 * 3, 14); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(QRect(3, 0, 1, height()), StripColors::separator(palette()));
    }
};

} // namespace

RepositoryTabStrip::RepositoryTabStrip(WorkspaceStore& store, QWidget* parent) : QWidget(parent), m_store(store) {
    setObjectName(QStringLiteral("repositoryTabStrip"));
    setFixedHeight(stripHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    m_libraryButton = new StripButton(this);
    m_libraryButton->setObjectName(QStringLiteral("libraryButton"));
    m_libraryButton->setToolTip(
        ShortcutText::withShortcut(QStringLiteral("Repositories & Folders"), ShortcutText::fromGlyphs(u"⌘0")));
    connect(m_libraryButton, &StripButton::clicked, this,
            [this] { m_store.setScreenMode(AppScreenMode::repositoriesLibrary); });

    m_scroll = new TabScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("repositoryTabScroll"));
    auto* tabHost = new QWidget;
    m_tabRow = new QHBoxLayout(tabHost);
    m_tabRow->setContentsMargins(0, 0, 0, 0);
    m_tabRow->setSpacing(itemSpacing);
    // Holds the host at the size its tabs ask for, so it grows and shrinks as tabs come, go or
    // change width.
    m_tabRow->setSizeConstraint(QLayout::SetFixedSize);
    // The scroll area takes ownership of the host, which was made without a parent. The host has
    // its layout by now, as setWidget() expects.
    m_scroll->setWidget(tabHost);
    tabHost->setAutoFillBackground(false);  // the scroll area turns it on; the strip shows through
    m_scroll->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    m_overflowButton = new StripButton(this);
    m_overflowButton->setObjectName(QStringLiteral("tabOverflowButton"));
    m_overflowButton->setToolTip(QStringLiteral("More Tabs"));
    m_overflowButton->setLook({.parts = {{.isSymbol = true,
                                          .value = QStringLiteral("chevron.down"),
                                          .font = DesignFonts::system(10, QFont::DemiBold),
                                          .tone = StripButton::Tone::secondary}},
                               .fixedSize = QSize(22, 22),
                               .background = StripButton::Background::faint,
                               .cornerRadius = 5});
    m_overflowButton->hide();
    connect(m_overflowButton, &StripButton::clicked, this, &RepositoryTabStrip::showOverflowMenu);
    connect(m_scroll->horizontalScrollBar(), &QScrollBar::valueChanged, this, &RepositoryTabStrip::markCutOffTabs);
    // Needed beside valueChanged: when the window narrows while the row stands at 0, the value
    // stays 0, yet tabs at the right edge are newly cut through. The range does change then.
    connect(m_scroll->horizontalScrollBar(), &QScrollBar::rangeChanged, this, &RepositoryTabStrip::markCutOffTabs);

    auto* addButton = new StripButton(this);
    addButton->setObjectName(QStringLiteral("addRepositoryButton"));
    addButton->setToolTip(
        ShortcutText::withShortcut(QStringLiteral("Open Local Repository…"), ShortcutText::fromGlyphs(u"⌘O")));
    addButton->setLook({.parts = {{.isSymbol = true,
                                   .value = QStringLiteral("plus"),
                                   .font = DesignFonts::system(11, QFont::DemiBold),
                                   .tone = StripButton::Tone::secondary}},
                        .fixedSize = QSize(24, 22),
                        .background = StripButton::Background::faint,
                        .cornerRadius = 5});
    connect(addButton, &StripButton::clicked, this,
            [this] { presentOpenLocalRepositoryPanel(*window(), m_store, std::nullopt); });

    auto* quickOpenButton = new StripButton(this);
    quickOpenButton->setObjectName(QStringLiteral("quickOpenButton"));
    quickOpenButton->setToolTip(
        ShortcutText::withShortcut(QStringLiteral("Open Command Palette"), ShortcutText::fromGlyphs(u"⌘K")));
    quickOpenButton->setLook({.parts = {{.isSymbol = true,
                                         .value = QStringLiteral("magnifyingglass"),
                                         .font = DesignFonts::system(10),
                                         .tone = StripButton::Tone::secondary},
                                        {.value = QStringLiteral("Quick Open"),
                                         .font = DesignFonts::system(11),
                                         .tone = StripButton::Tone::secondary},
                                        {.value = ShortcutText::native(ShortcutText::fromGlyphs(u"⌘K")),
                                         .font = DesignFonts::monospaced(10),
                                         .tone = StripButton::Tone::tertiary}},
                              .spacing = 4,
                              .horizontalPadding = 8,
                              .verticalPadding = 3.5,
                              .background = StripButton::Background::faint,
                              .cornerRadius = 6});
    connect(quickOpenButton, &StripButton::clicked, this, [this] { m_store.setIsCommandPalettePresented(true); });

    auto* row = new QHBoxLayout;
    row->setContentsMargins(sideInset, 0, sideInset, 0);
    row->setSpacing(itemSpacing);
    row->addWidget(m_libraryButton);
    row->addWidget(new StripDivider(this));
    row->addWidget(m_scroll);
    row->addWidget(m_overflowButton);
    // Takes up the spare width, so the tabs stay at the left and the last two buttons at the right
    // edge.
    row->addStretch(1);
    row->addWidget(addButton);
    row->addWidget(quickOpenButton);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 1);  // the hairline under the row
    column->setSpacing(0);
    column->addLayout(row);

    // The signals can share one loop because their member pointers have the same type; one with
    // other parameters would need its own connect().
    for (const auto signal : {&WorkspaceStore::screenModeChanged, &WorkspaceStore::openTabRepositoryIDsChanged,
                              &WorkspaceStore::repositoriesChanged, &WorkspaceStore::activeRepositoryIDChanged,
                              &WorkspaceStore::logicalFoldersChanged, &WorkspaceStore::missingRepositoryIDsChanged})
        connect(&store, signal, this, &RepositoryTabStrip::followStore);
    // Fills the strip from the store's present state, before any signal has come.
    followStore();
}

// Works everything out afresh, whichever signal came. Tabs whose content is unchanged return early
// from setContent(), so repeated calls cost them little.
void RepositoryTabStrip::followStore() {
    updateLibraryButton();
    updateTabs();
}

// The title's weight depends on the screen, so the button may change width here; setLook()
// measures it again.
void RepositoryTabStrip::updateLibraryButton() {
    const bool libraryShown = m_store.screenMode() == AppScreenMode::repositoriesLibrary;
    const auto tone = libraryShown ? StripButton::Tone::primary : StripButton::Tone::secondary;
    const auto titleWeight = libraryShown ? QFont::DemiBold : QFont::Medium;
    m_libraryButton->setLook({.parts = {{.isSymbol = true,
                                         .value = QStringLiteral("square.grid.2x2"),
                                         .font = DesignFonts::system(11, QFont::DemiBold),
                                         .tone = tone},
                                        {.value = QStringLiteral("Repositories"),
                                         .font = DesignFonts::system(11.5, titleWeight),
                                         .tone = tone}},
                              .spacing = 5,
                              .horizontalPadding = 10,
                              .verticalPadding = 4.5,
                              .background = libraryShown ? StripButton::Background::highlighted
                                                         : StripButton::Background::none,
                              .cornerRadius = 6});
}

// Buttons belong to positions, not to repositories. When A is closed out of A, B and C, the third
// button is removed and the first two are refilled with B and C.
void RepositoryTabStrip::updateTabs() {
    const QList<QUuid>& openIDs = m_store.openTabRepositoryIDs();
    // On any other screen no tab counts as active, so none is highlighted and none is kept in
    // view.
    const bool workspaceShown = m_store.screenMode() == AppScreenMode::repositoryWorkspace;
    QList<RepositoryTabButton::Content> contents;
    for (const QUuid& id : openIDs) {
        // A tab whose repository left the library is not drawn at all.
        const auto repository = std::find_if(m_store.repositories().cbegin(), m_store.repositories().cend(),
                                             [&id](const RepositoryItem& item) { return item.id == id; });
        if (repository == m_store.repositories().cend()) continue;
        const auto folder = m_store.folder(*repository);
        // A repository whose folder is missing has no branch or changes to show: a warning takes their place.
        const bool isMissing = m_store.isRepositoryMissing(id);
        contents << RepositoryTabButton::Content{
            .repositoryID = id,
            .name = repository->name,
            .branch = isMissing ? missingFolderText() : repository->currentBranch,
            .tint = folder ? color(folder->tint) : KelvoTheme::cobalt(),
            .changedFileCount = isMissing ? 0 : changedFileCount(repository->workingCopyFiles),
            .hasConflicts = !isMissing && repository->conflictCount() > 0,
            .isActive = workspaceShown && m_store.activeRepositoryID() == id,
            // Counted over the ids, as the store closes by id; the last tab cannot be closed from here.
            .isClosable = openIDs.size() >= 2,
            .isMissing = isMissing,
        };
    }

    while (m_tabs.size() > contents.size()) {
        // Later: the tab going may be the one whose close button is still delivering its click.
        RepositoryTabButton* tab = m_tabs.takeLast();
        // Taken out of the row and hidden at once, since the deletion comes only later and the row
        // is measured before then.
        m_tabRow->removeWidget(tab);
        tab->hide();
        tab->deleteLater();
    }
    while (m_tabs.size() < contents.size()) {
        auto* tab = new RepositoryTabButton(m_scroll->widget());
        // Asks the button for its id at the click. An id captured here would go stale as soon as
        // the button is refilled for another repository.
        connect(tab, &RepositoryTabButton::clicked, this, [this, tab] {
            m_store.openRepository(tab->content().repositoryID);
        });
        connect(tab, &RepositoryTabButton::closeRequested, this,
                [this](const QUuid& repositoryID) { m_store.closeTab(repositoryID); });
        m_tabRow->addWidget(tab);
        m_tabs << tab;
    }
    for (qsizetype index = 0; index < contents.size(); ++index) m_tabs[index]->setContent(contents[index]);
    // Resizes the host now rather than on a later layout pass, so that the scrolling below works
    // with the new width.
    m_scroll->widget()->adjustSize();
    // The area's size hint comes from the host, so the outer layout must be told that it changed.
    m_scroll->updateGeometry();
    const auto active = std::find_if(m_tabs.cbegin(), m_tabs.cend(),
                                     [](const RepositoryTabButton* tab) { return tab->content().isActive; });
    // The cast holds because the constructor puts a TabScrollArea here; the header names only the
    // base class, as the type is local to this file. Null, when no tab is active, ends the
    // following.
    static_cast<TabScrollArea*>(m_scroll)->keepInView(active == m_tabs.cend() ? nullptr : *active);
    // Called directly as well, because tabs can change places or widths while the scroll value and
    // range stay the same, and then no signal would come.
    markCutOffTabs();
}

QRect RepositoryTabStrip::shownSpan() const {
    // The scroll value is the row's x at the viewport's left edge. Only the horizontal extent
    // matters: the callers test rectangles one pixel high at y 0.
    return {m_scroll->horizontalScrollBar()->value(), 0, m_scroll->viewport()->width(), stripHeight};
}

// With 300 pixels in view from 0 and tabs 120 wide with gaps of 4, the tabs at 0 and 124 are
// wholly in view, the one at 248 runs to 368 and is cut off, and the one at 372 is outside. That
// last one is not marked, as nothing of it shows, but it still calls for the overflow button.
void RepositoryTabStrip::markCutOffTabs() {
    const QRect shown = shownSpan();
    bool anyOutOfView = false;
    for (RepositoryTabButton* tab : m_tabs) {
        const QRect place(tab->x(), 0, tab->width(), 1);
        const bool wholly = shown.contains(place);
        tab->setCutOff(!wholly && shown.intersects(place));
        anyOutOfView = anyOutOfView || !wholly;
    }
    // Showing the button can take width from the scroll area; the range change that follows runs
    // this method again with the new width.
    m_overflowButton->setVisible(anyOutOfView);
}

// The tabs not wholly in view, in the strip's order; choosing one opens its repository.
void RepositoryTabStrip::showOverflowMenu() {
    const QRect shown = shownSpan();
    auto* menu = new QMenu(this);
    // popup() returns at once, so the menu has to outlive this method and deletes itself when it
    // closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const RepositoryTabButton* tab : m_tabs) {
        // The same test as in markCutOffTabs(), so the menu holds the cut-off tabs as well as
        // those fully outside.
        if (shown.contains(QRect(tab->x(), 0, tab->width(), 1))) continue;
        // A copy of the id, because the button may be refilled or deleted while the menu is open.
        const QUuid id = tab->content().repositoryID;
        QAction* item = menu->addAction(menuText(tab->content().name));
        connect(item, &QAction::triggered, this, [this, id] { m_store.openRepository(id); });
    }
    menu->popup(m_overflowButton->mapToGlobal(QPoint(0, m_overflowButton->height())));
}

void RepositoryTabStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Paints the bottom row of pixels, which the outer layout's margin keeps free of child
    // widgets.
    painter.fillRect(QRect(0, height() - 1, width(), 1), StripColors::separator(palette()));
}

void RepositoryTabStrip::changeEvent(QEvent* event) {
    // Fonts or colours of the desktop changed: every part measures and paints itself anew.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) {
        updateLibraryButton();
        for (RepositoryTabButton* tab : m_tabs) tab->update();
    }
    QWidget::changeEvent(event);
}
