/*
 * Ties a search field and two layout buttons to the store in both directions. Typing and clicks
 * only call the store's setters; its change signals then run refresh, which writes the store's
 * values back into the widgets. The symbols are kept apart in refreshSymbols, which runs at
 * construction and on a palette change, because they depend on colours and not on the filter.
 */
#include "UI/WorkingCopy/WorkingCopyFilterBar.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/TextFieldFrame.h"
#include "UI/DesignSystem/SymbolPixmap.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>

namespace {

// The search field's rounded box: the text-background colour with a hairline inside its edge.
class SearchFieldFrame final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        TextFieldFrame::paint(painter, QRectF(rect()), 6, palette());
    }
};

// Sets only the look and the name. The icon comes from refreshSymbols, and the constructor adds
// the button to the exclusive group and connects its click.
QToolButton* layoutButton(const QString& toolTip, const QString& objectName, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setToolTip(toolTip);
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setFixedSize(30, 22);
    button->setIconSize(QSize(13, 13));
    return button;
}

}  // namespace

// m_edit and m_clear take m_field as their parent, so the class must go on declaring m_field
// before them: members are initialised in the order of their declaration.
WorkingCopyFilterBar::WorkingCopyFilterBar(WorkspaceStore& store, QWidget* parent)
    : QWidget(parent),
      m_store(store),
      m_field(new SearchFieldFrame(this)),
      m_edit(new QLineEdit(m_field)),
      m_clear(new QToolButton(m_field)),
      m_flat(layoutButton(QStringLiteral("Flat List"), QStringLiteral("flatLayoutButton"), this)),
      m_tree(layoutButton(QStringLiteral("Tree View"), QStringLiteral("treeLayoutButton"), this)) {
    setObjectName(QStringLiteral("workingCopyFilterBar"));
    m_edit->setObjectName(QStringLiteral("workingCopyFilterEdit"));
    m_clear->setObjectName(QStringLiteral("clearFilterButton"));
    m_edit->setFrame(false);
    m_edit->setFont(DesignFonts::system(12));
    m_edit->setPlaceholderText(QStringLiteral("Filter files\u2026"));
    QPalette editPalette = m_edit->palette();
    editPalette.setColor(QPalette::Base, Qt::transparent);  // the rounded field behind it shows through
    m_edit->setPalette(editPalette);
    m_clear->setAutoRaise(true);
    m_clear->setIconSize(QSize(11, 11));
    m_clear->setFixedSize(16, 16);
    m_clear->setCursor(Qt::ArrowCursor);

    auto* magnifier = new QLabel(m_field);
    // No member keeps this label: refreshSymbols finds it by this name and uses the result without
    // a null check, so the two strings must match.
    magnifier->setObjectName(QStringLiteral("filterSymbol"));
    magnifier->setFixedSize(11, 11);
    auto* fieldRow = new QHBoxLayout(m_field);
    fieldRow->setContentsMargins(7, 3, 5, 3);
    fieldRow->setSpacing(5);
    fieldRow->addWidget(magnifier);
    fieldRow->addWidget(m_edit, 1);
    fieldRow->addWidget(m_clear);

    // In an exclusive group a click on the checked button leaves it checked, so the picker cannot
    // end up with no layout chosen.
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    group->addButton(m_flat);
    group->addButton(m_tree);
    auto* picker = new QHBoxLayout;
    picker->setSpacing(2);
    picker->addWidget(m_flat);
    picker->addWidget(m_tree);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 7, 10, 7);
    row->setSpacing(8);
    row->addWidget(m_field, 1);
    row->addLayout(picker);
    // The fixed vertical policy holds the bar at the height its layout asks for.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    // textEdited is sent for the user's edits and not for setText, so the text refresh writes does
    // not come back to the store as a new query.
    connect(m_edit, &QLineEdit::textEdited, &m_store, &WorkspaceStore::setWorkingCopySearchQuery);
    // Clearing goes through the store, since emptying the field in code would not send textEdited.
    // The store's signal then has refresh empty the field.
    connect(m_clear, &QToolButton::clicked, this, [this] { m_store.setWorkingCopySearchQuery({}); });
    // clicked is not sent by setChecked, so refresh can mark the buttons without setting the mode
    // again.
    connect(m_flat, &QToolButton::clicked, this, [this] { m_store.setWorkingCopyListMode(WorkingCopyListMode::flat); });
    connect(m_tree, &QToolButton::clicked, this, [this] { m_store.setWorkingCopyListMode(WorkingCopyListMode::tree); });
    connect(&m_store, &WorkspaceStore::workingCopySearchQueryChanged, this, &WorkingCopyFilterBar::refresh);
    connect(&m_store, &WorkspaceStore::workingCopyListModeChanged, this, &WorkingCopyFilterBar::refresh);
    refreshSymbols();
    refresh();
}

void WorkingCopyFilterBar::refresh() {
    const QString query = m_store.workingCopySearchQuery();
    // setText moves the cursor to the end, so equal text is left alone. Typing "b" inside "ac"
    // gives "abc"; when the store reports the same "abc", the cursor stays after the "b".
    if (m_edit->text() != query) m_edit->setText(query);
    // Shown for any text at all, spaces too: they filter nothing, yet the field is not empty.
    m_clear->setVisible(!query.isEmpty());
    // An exclusive group ignores the unchecking of its checked button, so it is the call with true
    // that moves the mark. From flat to tree, this line changes nothing and the next one checks
    // m_tree, which unchecks m_flat.
    m_flat->setChecked(m_store.workingCopyListMode() == WorkingCopyListMode::flat);
    m_tree->setChecked(m_store.workingCopyListMode() == WorkingCopyListMode::tree);
}

void WorkingCopyFilterBar::refreshSymbols() {
    // The pixmaps are drawn for the screen's pixel ratio as it is now, with the palette's colours
    // in them, so they have to be made again when the palette changes.
    const qreal ratio = devicePixelRatioF();
    const QColor secondary = ForegroundStyle::secondary(palette());
    m_field->findChild<QLabel*>(QStringLiteral("filterSymbol"))
        ->setPixmap(symbolPixmap(u"magnifyingglass", QSizeF(11, 11), secondary, ratio));
    m_clear->setIcon(QIcon(symbolPixmap(u"xmark.circle.fill", QSizeF(11, 11),
                                        ForegroundStyle::control(ForegroundStyle::tertiary(palette()), palette()), ratio)));
    m_flat->setIcon(QIcon(symbolPixmap(u"list.bullet", QSizeF(13, 13), ForegroundStyle::primary(palette()), ratio)));
    m_tree->setIcon(
        QIcon(symbolPixmap(u"list.bullet.indent", QSizeF(13, 13), ForegroundStyle::primary(palette()), ratio)));
}

void WorkingCopyFilterBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // At 0.75 opacity, a quarter of what lies behind the bar shows through.
    painter.fillRect(rect(), KelvoTheme::withOpacity(palette().color(QPalette::Window), 0.75));
}

void WorkingCopyFilterBar::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) refreshSymbols();
    QWidget::changeEvent(event);
}
