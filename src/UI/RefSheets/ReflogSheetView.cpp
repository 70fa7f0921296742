/*
 * Builds the reflog dialog and passes its reset and undo requests to the store. The store's
 * entries are copied into the model, which the list and its row delegate both read; a change
 * signal from the store repeats that copy. A click on a row's button comes back from the delegate
 * as a signal and opens a menu, whose items start a reset in one of three modes. The sheet closes
 * right after handing a request over and does not wait for its result.
 */
#include "UI/RefSheets/ReflogSheetView.h"

#include "Core/Models/CommitModels.h"
#include "Core/Platform/StandardColors.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/ContentUnavailableView.h"
#include "UI/DesignSystem/DesignButton.h"
#include "UI/DesignSystem/PlainLabels.h"
#include "UI/DesignSystem/SymbolPixmap.h"
#include "UI/RefSheets/ReflogRowDelegate.h"
#include "UI/RefSheets/PaintedRowList.h"
#include "UI/Sheets/SheetStyle.h"
#include "UI/Support/MenuText.h"
#include "UI/Support/ShortcutText.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

// The commit a reset needs: the entry's SHA, with what the reflog knows of it. A new identity, so it is
// never mistaken for a commit of the loaded history.
Commit commitForReset(const ReflogEntry& entry) {
    // Only the SHA, subject and date are filled in; the other fields keep the defaults of a new
    // Commit.
    Commit commit;
    commit.sha = entry.sha;
    commit.subject = entry.message;
    commit.date = entry.date;
    return commit;
}

} // namespace

ReflogSheetView::ReflogSheetView(WorkspaceStore& store, QWidget* parent) : QDialog(parent), m_store(store) {
    setObjectName("reflogSheet");
    setWindowTitle(QStringLiteral("Git Reflog & Recovery"));
    QVBoxLayout* column = SheetStyle::installEdgeToEdgeColumn(*this, QSize(760, 470));

    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 16, 16, 16);
    header->setSpacing(8);
    QHBoxLayout* title = SheetStyle::headerRow(QStringLiteral("clock.arrow.2.circlepath"),
                                               QStringLiteral("Git Reflog & Recovery"), this);
    header->addLayout(title, 1);
    auto* undoButton = new DesignButton(
        QStringLiteral("Undo Last Action (%1)").arg(ShortcutText::native(ShortcutText::fromGlyphs(u"⌘Z"))),
        DesignButton::Kind::prominent, this);
    m_undoButton = undoButton;
    m_undoButton->setObjectName("undoLastActionButton");
    // Push buttons in a QDialog are auto-default unless told otherwise, so without this Return
    // could trigger an undo by accident.
    m_undoButton->setAutoDefault(false);
    connect(m_undoButton, &QPushButton::clicked, this, &ReflogSheetView::undoLastAction);
    header->addWidget(m_undoButton);
    auto* doneButton = new QPushButton(QStringLiteral("Done"), this);
    doneButton->setObjectName("doneButton");
    doneButton->setAutoDefault(false);
    connect(doneButton, &QPushButton::clicked, this, &QDialog::reject);
    header->addWidget(doneButton);
    column->addLayout(header);
    column->addWidget(horizontalDivider(this));

    // The two pages share one place in the column: the empty notice and the list. showEntries()
    // picks the one to show.
    m_pages = new QStackedLayout;
    m_emptyView = new ContentUnavailableView(
        QStringLiteral("Reflog Empty"), QStringLiteral("clock.arrow.2.circlepath"),
        QStringLiteral("Recent HEAD movements (commits, checkouts, resets, merges) will appear here."), this);
    m_emptyView->setObjectName("reflogEmpty");
    m_pages->addWidget(m_emptyView);
    m_list = paintedRowList("reflogList", m_model, this);
    // Holds because the delegate gives each row the same height; it lets the view measure one row
    // instead of all. A delegate with varying heights would need this removed.
    m_list->setUniformItemSizes(true);
    auto* delegate = new ReflogRowDelegate(m_model, m_list);
    m_list->setItemDelegate(delegate);
    connect(delegate, &ReflogRowDelegate::restoreRequested, this,
            [this](const ReflogEntry& entry, const QPoint& at) {
                // popup() returns while the menu is still open, so the menu cannot be deleted
                // here. Deleting itself on close meets the ownership that restoreMenu() gives its
                // caller.
                QMenu* menu = restoreMenu(entry);
                menu->setAttribute(Qt::WA_DeleteOnClose);
                menu->popup(at);
            });
    m_pages->addWidget(m_list);
    column->addLayout(m_pages, 1);

    // The entries do not change as time passes, so no model signal would refresh the dates. The
    // view paints its rows on the viewport, which is why the update goes there and not to the list
    // widget.
    connect(&m_relativeDateTimer, &QTimer::timeout, m_list->viewport(), qOverload<>(&QWidget::update));
    m_relativeDateTimer.start(std::chrono::seconds(30));
    connect(&m_store, &WorkspaceStore::reflogEntriesChanged, this, &ReflogSheetView::showEntries);
    // The signal only reports later changes, so the entries already held are shown here. This must
    // come after the pages, list and undo button exist, as showEntries() uses them all.
    showEntries();
}

QMenu* ReflogSheetView::restoreMenu(const ReflogEntry& entry) {
    auto* menu = new QMenu(this);
    menu->setObjectName("restoreMenu");
    // Each action captures its own copy of the entry. The menu stays open while the event loop
    // runs, and a reload in that time replaces the model's records, which would leave a reference
    // dangling.
    menu->addAction(menuText(QStringLiteral("Reset Mixed (keep changes unstaged)")), this,
                    [this, entry] { restore(entry, GitResetMode::mixed); });
    menu->addAction(menuText(QStringLiteral("Reset Soft (keep changes staged)")), this,
                    [this, entry] { restore(entry, GitResetMode::soft); });
    menu->addSeparator();
    // The destructive item carries a red warning mark, as a menu cannot colour one item's text.
    const QColor red = StandardColors::color(StandardColors::Name::red, palette());
    const QIcon warning(symbolPixmap(u"exclamationmark.triangle.fill", QSizeF(14, 14), red, devicePixelRatioF()));
    menu->addAction(warning, menuText(QStringLiteral("Reset Hard (discard changes)")), this,
                    [this, entry] { restore(entry, GitResetMode::hard); });
    return menu;
}

void ReflogSheetView::showEntries() {
    const QList<ReflogEntry>& entries = m_store.reflogEntries();
    m_model.setRecords(entries);
    m_pages->setCurrentWidget(entries.isEmpty() ? static_cast<QWidget*>(m_emptyView) : m_list);
    // Undoing the latest move needs an earlier position to return to: with one entry there is
    // none, with two there is.
    m_undoButton->setEnabled(entries.size() >= 2);
}

void ReflogSheetView::restore(const ReflogEntry& entry, GitResetMode mode) {
    // The store takes a commit rather than a reflog entry, so the entry is converted first; the
    // sheet closes once the request is handed over.
    m_store.performReset(commitForReset(entry), mode);
    reject();
}

void ReflogSheetView::undoLastAction() {
    m_store.undoLastGitAction();
    reject();
}
