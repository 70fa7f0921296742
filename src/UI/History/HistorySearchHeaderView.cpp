/*
 * Shows and edits the history search that the store holds. The widgets keep no search state of
 * their own: typing, the mode menu and the clear button call the store, and the store's change
 * signals come back to followQuery, followMode and followSearching, which bring the widgets into
 * line. A query or mode set elsewhere therefore shows up here by the same path. Only the scope
 * title and the count are pushed in from outside, through setScopeTitle and setCount. Colours are
 * baked into pixmaps and tints, so refreshColors redoes them when the palette changes.
 */
#include "UI/History/HistorySearchHeaderView.h"

#include "Core/Platform/StandardColors.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/CountBadge.h"
#include "UI/DesignSystem/DesignButton.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/PaletteStyleSheet.h"
#include "UI/DesignSystem/ProgressSpinner.h"
#include "UI/DesignSystem/ShapePainting.h"
#include "UI/DesignSystem/SymbolPixmap.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

namespace {

// The rounded field the query sits in.
class QueryBox final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        ShapePainting::fillAndStrokeInside(painter, rect(), 6, palette().color(QPalette::Base),
                                           palette().color(QPalette::Mid));
    }
};

}  // namespace

HistorySearchHeaderView::HistorySearchHeaderView(WorkspaceStore& store, const QString& scopeTitle, QWidget* parent)
    : QWidget(parent), m_store(store), m_scopeTitle(scopeTitle) {
    setObjectName("historySearchHeader");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(6);

    m_modeButton = new DesignButton(QString(), DesignButton::Kind::bordered, this);
    m_modeButton->setObjectName("historySearchModeButton");
    m_modeButton->setTextFont(DesignFonts::system(10.5, QFont::DemiBold));
    m_modeButton->setToolTip(
        QStringLiteral("History search mode: Message, Pickaxe Code (-S), Regex (-G), Author, or File Path"));
    auto* menu = new QMenu(m_modeButton);
    menu->setObjectName("historySearchModeMenu");
    for (const HistorySearchMode mode : allHistorySearchModeCases()) {
        // A menu takes a single & as the mark of a shortcut letter and hides it, so "A&B" has to
        // be passed as "A&&B". The action's data keeps the plain text, which is what followMode
        // compares.
        QAction* action = menu->addAction(rawValue(mode).replace(u'&', QStringLiteral("&&")));
        action->setCheckable(true);
        action->setData(rawValue(mode));
        connect(action, &QAction::triggered, this, [this, mode] { chooseMode(mode); });
    }
    m_modeButton->setMenu(menu);
    row->addWidget(m_modeButton);

    m_queryBox = new QueryBox(this);
    m_queryBox->setObjectName("historySearchQueryBox");
    auto* box = new QHBoxLayout(m_queryBox);
    box->setContentsMargins(8, 5, 8, 5);
    box->setSpacing(6);
    m_magnifier = new QLabel(m_queryBox);
    m_magnifier->setObjectName("historySearchMagnifier");
    m_spinner = new ProgressSpinner(12, m_queryBox);
    // Both share the place before the field: followSearching shows one and hides the other, and a
    // hidden widget takes no room in the layout.
    box->addWidget(m_magnifier);
    box->addWidget(m_spinner);
    m_field = new QLineEdit(m_queryBox);
    m_field->setObjectName("historySearchField");
    m_field->setFrame(false);
    m_field->setFont(DesignFonts::system(12));
    m_field->setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette fieldPalette = m_field->palette();
    // Lets the rounded fill of the query box show through instead of a square field on top of it.
    fieldPalette.setColor(QPalette::Base, Qt::transparent);
    m_field->setPalette(fieldPalette);
    box->addWidget(m_field, 1);
    m_clearButton = new QToolButton(m_queryBox);
    m_clearButton->setObjectName("historySearchClearButton");
    m_clearButton->setAutoRaise(true);
    m_clearButton->setCursor(Qt::PointingHandCursor);
    m_clearButton->setToolTip(QStringLiteral("Clear"));
    setPaletteFollowingStyleSheet(*m_clearButton, QStringLiteral("QToolButton { border: none; padding: 0; }"));
    box->addWidget(m_clearButton);
    row->addWidget(m_queryBox, 1);

    m_count = new CountBadge({DesignFonts::system(11, QFont::Medium), 7, 3, 0.06}, this);
    m_count->setObjectName("historySearchCount");
    row->addWidget(m_count);

    // textEdited is sent for the user's typing but not for setText, so followQuery can write to
    // the field without the text going back to the store.
    connect(m_field, &QLineEdit::textEdited, &m_store, &WorkspaceStore::setHistorySearchQuery);
    connect(m_field, &QLineEdit::returnPressed, this, [this] {
        if (m_store.historySearchMode() != HistorySearchMode::message) m_store.executeHistorySearch();
    });
    connect(m_clearButton, &QToolButton::clicked, &m_store, &WorkspaceStore::clearPickaxeSearch);
    connect(&m_store, &WorkspaceStore::historySearchQueryChanged, this, &HistorySearchHeaderView::followQuery);
    connect(&m_store, &WorkspaceStore::historySearchModeChanged, this, &HistorySearchHeaderView::followMode);
    connect(&m_store, &WorkspaceStore::isSearchingHistoryChanged, this, &HistorySearchHeaderView::followSearching);
    // The signals report only later changes, so these calls bring the new widgets to the store's
    // present state. refreshColors also gives the magnifier and the clear button their first
    // images.
    refreshColors();
    followQuery();
    followMode();
    followSearching();
}

// The switch has no default, so that a compiler can warn when a mode is added without a text.
// Reaching the end with any other value is undefined behaviour.
QString HistorySearchHeaderView::placeholder(HistorySearchMode mode, const QString& scopeTitle) {
    switch (mode) {
    case HistorySearchMode::message: return QStringLiteral("Filter ") + scopeTitle + QStringLiteral(" by message, author, SHA\u2026");
    case HistorySearchMode::pickaxeCode: return QStringLiteral("Press \u21A9 to search added/removed code (-S)\u2026");
    case HistorySearchMode::pickaxeRegex: return QStringLiteral("Press \u21A9 to search diff regex (-G)\u2026");
    case HistorySearchMode::author: return QStringLiteral("Press \u21A9 to search commits by author\u2026");
    case HistorySearchMode::filePath: return QStringLiteral("Press \u21A9 to search commits touching file path\u2026");
    }
    Q_UNREACHABLE();
}

// Going through followMode rebuilds the placeholder, the one text here that can name the scope.
void HistorySearchHeaderView::setScopeTitle(const QString& scopeTitle) {
    m_scopeTitle = scopeTitle;
    followMode();
}

// The mode is stored first because executeHistorySearch takes no arguments and has to find it in
// the store. Results of a git search are dropped on the way back to the message mode.
void HistorySearchHeaderView::chooseMode(HistorySearchMode mode) {
    m_store.setHistorySearchMode(mode);
    if (mode == HistorySearchMode::message) {
        m_store.dropHistorySearchResults();
        return;
    }
    // Spaces and tabs alone are no query; a result held from an earlier search then stays.
    const QString query = m_store.historySearchQuery();
    // A query of two spaces and a tab starts no search, while " a" does. Other blanks, such as a
    // no-break space, count as text.
    const bool hasText = std::any_of(query.cbegin(), query.cend(), [](QChar c) { return c != u' ' && c != u'\t'; });
    if (hasText) m_store.executeHistorySearch();
}

void HistorySearchHeaderView::followQuery() {
    const QString& query = m_store.historySearchQuery();
    // After typing, the field already holds the query. Setting it again would throw the cursor to
    // the end and clear the undo history, so only a differing text is written.
    if (m_field->text() != query) m_field->setText(query);
    m_clearButton->setVisible(!query.isEmpty());
}

void HistorySearchHeaderView::followMode() {
    const HistorySearchMode mode = m_store.historySearchMode();
    m_modeButton->setText(rawValue(mode));
    m_modeButton->setTint(mode == HistorySearchMode::message ? ForegroundStyle::secondary(palette())
                                                             : StandardColors::accent(palette()));
    // The check marks are set from the store's mode for all entries, so the old mode loses its
    // mark in the same pass.
    for (QAction* action : m_modeButton->menu()->actions()) action->setChecked(action->data() == rawValue(mode));
    m_field->setPlaceholderText(placeholder(mode, m_scopeTitle));
}

void HistorySearchHeaderView::followSearching() {
    const bool searching = m_store.isSearchingHistory();
    m_spinner->setVisible(searching);
    m_magnifier->setVisible(!searching);
}

// Zero is a count and keeps the badge visible; only a missing value hides it.
void HistorySearchHeaderView::setCount(std::optional<qsizetype> count) {
    m_count->setVisible(count.has_value());
    if (count) m_count->setCount(*count);
}

void HistorySearchHeaderView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) refreshColors();
}

void HistorySearchHeaderView::refreshColors() {
    const QColor secondary = ForegroundStyle::secondary(palette());
    m_magnifier->setPixmap(symbolPixmap(QStringLiteral("magnifyingglass"), {11, 11}, secondary, devicePixelRatioF()));
    const QColor clearTint = ForegroundStyle::control(ForegroundStyle::tertiary(palette()), palette());
    m_clearButton->setIcon(QIcon(symbolPixmap(QStringLiteral("xmark.circle.fill"), {11, 11}, clearTint, devicePixelRatioF())));
    m_clearButton->setIconSize({11, 11});
    // The mode button's tint is taken from the palette too, and followMode is where it is set.
    followMode();
}
