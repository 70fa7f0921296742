/*
 * Lays out a warning, its explanation and four ways to resolve a conflicted file, and passes each
 * click to the store. The constructor builds everything once; setFile() only swaps the file that
 * the click handlers read. As the width changes, the ladder's steps trade the three plain buttons
 * for a menu and the resolver's title for its symbol.
 */
#include "UI/DiffViewer/ConflictBannerView.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/CompactButton.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/GiveWayLadder.h"
#include "UI/DesignSystem/OverflowMenuButton.h"
#include "UI/DesignSystem/ReadableTextColor.h"
#include "UI/Sheets/SymbolView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

ConflictBannerView::ConflictBannerView(WorkspaceStore& store, QWidget* parent) : QWidget(parent), m_store(store) {
    setObjectName("diffConflictBanner");
    auto* icon = new SymbolView("exclamationmark.triangle.fill", 16,
                                [](const QPalette&) { return KelvoTheme::coralSignal(); }, this);
    auto* title = new QLabel("Merge Conflict Detected", this);
    title->setFont(DesignFonts::system(12, QFont::DemiBold));
    auto* detail = new QLabel("Resolve hunk-by-hunk in KelvoGit's built-in 3-way conflict editor, or choose a side.", this);
    detail->setObjectName("diffConflictBannerDetail");
    detail->setFont(DesignFonts::system(11));
    keepTextReadable(*detail, ForegroundStyle::secondary);
    // A small minimum lets the text shrink and wrap; the width of its whole sentence would
    // otherwise weigh on how narrow the banner can get.
    detail->setMinimumWidth(40);
    detail->setWordWrap(true);  // a narrow diff column wraps it under the title rather than cutting it
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    texts->addWidget(title);
    texts->addWidget(detail);

    // The three plain buttons share one look, and their object names tell them apart.
    const auto button = [this](const QString& objectName, const QString& text) {
        auto* pushButton = new QPushButton(text, this);
        pushButton->setObjectName(objectName);
        pushButton->setFont(DesignFonts::system(11));
        pushButton->setFixedHeight(24);
        return pushButton;
    };
    QPushButton* mine = button("conflictUseMine", "Use Mine");
    QPushButton* theirs = button("conflictUseTheirs", "Use Theirs");
    QPushButton* tool = button("conflictExternalTool", "External Tool…");
    // Drawn by the design system, not the desktop style: a style lightens a coloured button fill, and the
    // white title would no longer read on it.
    auto* resolver =
        new CompactButton("3-Way Resolver…", CompactButton::Look::prominent, CompactButton::Size::small, this);
    resolver->setObjectName("conflictResolver");
    resolver->setSymbol("arrow.triangle.merge");
    resolver->setFixedHeight(24);
    // The tooltip also stores the full title: the ladder empties the button's text and later
    // restores it from here, so changing one means changing both.
    resolver->setToolTip(resolver->text());
    auto* overflow = new OverflowMenuButton(this);
    overflow->setObjectName("conflictMoreButton");
    // The menu stands in for these same three buttons, which stay children of the banner and keep
    // their click connections.
    overflow->setItems({mine, theirs, tool});
    // It starts hidden because the buttons it replaces start visible; the ladder swaps them.
    overflow->hide();

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 9, 14, 9);
    row->setSpacing(10);
    row->addWidget(icon, 0, Qt::AlignVCenter);
    // The texts are the only stretching item, so spare width goes to them and the buttons stay
    // together at the right.
    row->addLayout(texts, 1);
    row->addSpacing(8);
    for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{mine, theirs, tool, overflow, resolver})
        row->addWidget(button, 0, Qt::AlignVCenter);

    // A narrow diff column: the other choices go into the "…" menu first; the resolver, the main action,
    // keeps its words longest and only then shows its symbol alone.
    new GiveWayLadder(*this, {[mine, theirs, tool, overflow](bool taken) {
                                  // The buttons and the menu are shown in turn, never both, and
                                  // undoing the step brings the buttons back.
                                  for (QWidget* button : std::initializer_list<QWidget*>{mine, theirs, tool})
                                      button->setVisible(!taken);
                                  overflow->setVisible(taken);
                              },
                              [resolver](bool taken) { resolver->setText(taken ? QString() : resolver->toolTip()); }});

    // The file is read at the click, not when connecting, so the choice applies to the file last
    // given to setFile().
    connect(mine, &QPushButton::clicked, this, [this] { m_store.resolveConflict(m_file, ConflictSide::mine); });
    connect(theirs, &QPushButton::clicked, this, [this] { m_store.resolveConflict(m_file, ConflictSide::theirs); });
    connect(tool, &QPushButton::clicked, &m_store, &WorkspaceStore::openActiveRepoInPreferredMergeTool);
    connect(resolver, &QPushButton::clicked, this, [this] { m_store.openConflictResolver(m_file.path); });
}

void ConflictBannerView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The window colour goes first as an opaque base; the 9 % tint over it would otherwise mix
    // with whatever lies behind.
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.fillRect(rect(), KelvoTheme::withOpacity(KelvoTheme::coralSignal(), 0.09));
}
