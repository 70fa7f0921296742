/*
 * Builds a fixed-width dialog whose height follows its rows, and turns typing, arrow keys, clicks
 * and store signals into changes of one list. A store signal or a palette change goes through
 * rebuild(), which makes the entries anew; a changed query goes through narrow(), which only picks
 * other positions. Both end in showRows() and then showHighlight(), which bring size, empty state
 * and highlight up to date. m_selectedIndex may lie past the last row, so showHighlight() and
 * executeSelected() cut it to the row count when they use it.
 */
#include "UI/CommandPalette/QuickActionModal.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/CommandPalette/PaletteItems.h"
#include "UI/CommandPalette/QuickActionListModel.h"
#include "UI/CommandPalette/QuickActionRowDelegate.h"
#include "UI/DesignSystem/ContentUnavailableView.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/PlainLabels.h"
#include "UI/Sheets/SymbolView.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int paletteWidth = 580;
constexpr int maxRowsHeight = 340;  // the rows' own height, beyond which the list scrolls
constexpr int listInsetY = 7;      // with a row's own half gap: 8 points above the first row and below the last
constexpr int emptyHeight = 240;

// The display-only key cap beside the search field ("ESC"): faint rounded box, tertiary text.
class KeyCapLabel final : public QWidget {
public:
    KeyCapLabel(QString text, QWidget* parent)
        : QWidget(parent), m_text(std::move(text)), m_font(DesignFonts::monospaced(10, QFont::DemiBold)) {
        // Fixed both ways, so the cap keeps its sizeHint() and the search field takes the spare
        // width.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override {
        // The text is drawn centred, so the added 12 and 4 leave 6 points at each side and 2 above
        // and below.
        const QFontMetricsF metrics(m_font);
        return QSizeF(metrics.horizontalAdvance(m_text) + 12, metrics.height() + 4).toSize();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath box;
        box.addRoundedRect(QRectF(rect()), 4, 4);
        painter.fillPath(box, KelvoTheme::withOpacity(ForegroundStyle::primary(palette()), 0.06));
        painter.setFont(m_font);
        painter.setPen(ForegroundStyle::tertiary(palette()));
        painter.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
    QFont m_font;
};

QString noMatchDescription(const QString& query) {
    return QStringLiteral("No repositories, branches, or Git actions match \u201C") + query + QStringLiteral("\u201D.");
}

}  // namespace

QuickActionModal::QuickActionModal(WorkspaceStore& store, QWidget* parent) : QDialog(parent), m_store(store) {
    setObjectName("quickActionModal");
    setWindowTitle(QStringLiteral("Command Palette"));
    setWindowModality(Qt::WindowModal);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The width is fixed; the height follows the list, up to its greatest height.
    column->setSizeConstraint(QLayout::SetFixedSize);

    // Creates m_search, which the connection to textChanged and rebuild() further down rely on.
    column->addWidget(makeSearchRow());
    QFrame* divider = horizontalDivider(this);
    divider->setFixedWidth(paletteWidth);
    column->addWidget(divider);

    m_listArea = new QWidget(this);
    m_listArea->setFixedWidth(paletteWidth);
    auto* listColumn = new QVBoxLayout(m_listArea);
    listColumn->setContentsMargins(0, listInsetY, 0, listInsetY);
    m_model = new QuickActionListModel(this);
    m_delegate = new QuickActionRowDelegate(this);
    m_list = new QListView(m_listArea);
    m_list->setObjectName("quickActionList");
    m_list->setModel(m_model);
    m_list->setItemDelegate(m_delegate);
    // Lets the view measure one row for them all, which holds because the delegate gives every row
    // the same height.
    m_list->setUniformItemSizes(true);
    m_list->setFrameShape(QFrame::NoFrame);
    // The highlight is a role of the model and not the view's selection, so a click leaves no
    // second mark.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The keys belong to the search field, also after a click on a row.
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->viewport()->setBackgroundRole(QPalette::Window);
    m_list->viewport()->setMouseTracking(true);
    listColumn->addWidget(m_list);
    column->addWidget(m_listArea);
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) { run(index.row()); });

    m_empty = new ContentUnavailableView(QStringLiteral("No Commands Found"), QStringLiteral("command"), {}, this);
    m_empty->setObjectName("noCommandsFound");
    m_empty->setBackgroundRole(QPalette::Window);
    m_empty->setFixedSize(paletteWidth, emptyHeight);
    column->addWidget(m_empty);

    // The index goes back to 0 before narrow(), which ends by highlighting whatever
    // m_selectedIndex says.
    connect(m_search, &QLineEdit::textChanged, this, [this] {
        m_selectedIndex = 0;
        narrow();
    });
    // The entries follow the library, the active repository, its branches, the chosen template and which
    // repositories' folders are missing. Only these build them again: a keystroke narrows what is built.
    for (const auto changed : {&WorkspaceStore::repositoriesChanged, &WorkspaceStore::activeRepositoryIDChanged,
                               &WorkspaceStore::logicalFoldersChanged, &WorkspaceStore::commitTemplatesChanged,
                               &WorkspaceStore::selectedTemplateIDChanged, &WorkspaceStore::missingRepositoryIDsChanged})
        connect(&m_store, changed, this, &QuickActionModal::rebuild);
    // Comes last, as it fills the model, sizes the list and switches the empty view, which must
    // exist by then.
    rebuild();
}

QWidget* QuickActionModal::makeSearchRow() {
    auto* row = new QWidget(this);
    row->setFixedWidth(paletteWidth);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 13, 16, 13);
    layout->setSpacing(10);
    layout->addWidget(new SymbolView(QStringLiteral("magnifyingglass"), 16,
                                     [](const QPalette& palette) { return ForegroundStyle::secondary(palette); }, row));
    m_search = new QLineEdit(row);
    m_search->setObjectName("quickActionSearchField");
    m_search->setFrame(false);
    m_search->setFont(DesignFonts::system(15));
    m_search->setPlaceholderText(QStringLiteral("Jump to repository, folder, branch, or Git command\u2026"));
    // The field lies on the palette's own background.
    QPalette transparent = m_search->palette();
    transparent.setColor(QPalette::Base, Qt::transparent);
    m_search->setPalette(transparent);
    // The filter sees a key before the field does, so the arrows, Return and Escape can drive the
    // list while the cursor stays in the text.
    m_search->installEventFilter(this);
    setFocusProxy(m_search);
    layout->addWidget(m_search, 1);
    layout->addWidget(new KeyCapLabel(QStringLiteral("ESC"), row));
    return row;
}

// Reads through the model's rows, so the copies come in the order shown and not in the order
// built.
QList<PaletteItem> QuickActionModal::filteredItems() const {
    QList<PaletteItem> items;
    for (int row = 0; row < m_model->rowCount(); ++row) items.append(m_model->item(row));
    return items;
}

void QuickActionModal::rebuild() {
    // The folder chooser opens over the window the palette belongs to; a palette without a parent
    // offers itself.
    QWidget& chooserWindow = parentWidget() ? *parentWidget()->window() : *this;
    QList<PaletteItem> items = PaletteItems::build(m_store, chooserWindow, palette());
    // The narrowing must have the new entries before matching() is asked, or its positions would
    // count in the old list. It keeps its own folded texts, so the entries can then be moved into
    // the model.
    m_narrowing.setItems(items);
    m_model->setItems(std::move(items), m_narrowing.matching(m_search->text()));
    showRows();
}

void QuickActionModal::narrow() {
    m_model->setRows(m_narrowing.matching(m_search->text()));
    showRows();
}

void QuickActionModal::showRows() {
    const int count = m_model->rowCount();
    // One of the two areas is visible at a time, and a hidden one takes no room in the layout, so
    // the dialog shrinks or grows to the other.
    m_listArea->setVisible(count > 0);
    m_empty->setVisible(count == 0);
    if (count == 0) {
        m_empty->setContent(QStringLiteral("No Commands Found"), QStringLiteral("command"),
                            noMatchDescription(m_search->text()));
    } else {
        // With rows 50 high, 6 rows take 300 and fit whole; 7 would take 350, so the list stops at
        // 340 and scrolls.
        const int rowsHeight = count * m_delegate->rowHeight();
        m_list->setFixedHeight(std::min(maxRowsHeight, rowsHeight));
        // Rows that fit whole show no scroll bar (the view would offer one for its last pixel).
        m_list->setVerticalScrollBarPolicy(rowsHeight <= maxRowsHeight ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    }
    showHighlight();
}

void QuickActionModal::setSelectedIndex(int index) {
    m_selectedIndex = index;
    showHighlight();
}

void QuickActionModal::showHighlight() {
    const int count = m_model->rowCount();
    // Only the shown row is cut, not m_selectedIndex: with index 5 and 3 rows left after a
    // rebuild, row 2 is highlighted, and row 5 is again once the list has grown back.
    const int row = count == 0 ? -1 : std::min(m_selectedIndex, count - 1);
    m_model->setHighlightedRow(row);
    if (row >= 0) m_list->scrollTo(m_model->index(row), QAbstractItemView::EnsureVisible);
}

void QuickActionModal::executeSelected() {
    const int count = m_model->rowCount();
    if (count == 0) return;
    // The same cut as in showHighlight(), so the row that runs is the one highlighted.
    run(std::min(m_selectedIndex, count - 1));
}

void QuickActionModal::run(int row) {
    if (row < 0 || row >= m_model->rowCount()) return;
    // A copy: the action changes the store, which rebuilds the entries while it runs.
    const std::function<void()> action = m_model->item(row).action;
    // `row` must not be used after this call, since a rebuild during the action may have put
    // another entry there. The palette closes only once the action has returned.
    action();
    accept();
}

bool QuickActionModal::eventFilter(QObject* watched, QEvent* event) {
    // Other events and other keys go on to the base class, which lets typed characters reach the
    // field; returning true below keeps a key from it.
    if (watched != m_search || event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    const int count = m_model->rowCount();
    switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Down:
            // Stops at the last row: with 3 rows, index 2 stays 2. In an empty list the inner max
            // turns -1 into 0, so the index never becomes negative.
            setSelectedIndex(std::min(m_selectedIndex + 1, std::max(count - 1, 0)));
            return true;
        case Qt::Key_Up:
            setSelectedIndex(std::max(m_selectedIndex - 1, 0));
            return true;
        case Qt::Key_Escape:
            reject();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            executeSelected();
            return true;
        default:
            return QDialog::eventFilter(watched, event);
    }
}

void QuickActionModal::changeEvent(QEvent* event) {
    // A palette change can arrive while the constructor is still at work. m_empty is the last of
    // the widgets rebuild() needs, so until it exists the change is passed over, and the
    // constructor's own rebuild() reads the palette then in force.
    QDialog::changeEvent(event);
    // The tints follow the appearance.
    if (event->type() == QEvent::PaletteChange && m_empty) rebuild();
}

void QuickActionModal::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Each showing starts at the first row with the cursor in the field; the query itself is left
    // as it was.
    setSelectedIndex(0);
    m_search->setFocus();
}
