/*
 * Shows the store's library search text in an editable field with a magnifier and a clear button.
 * The store holds the text: typing and clearing write to it, and its change signal brings the
 * result back through showStoreText, which updates both the field and the button. The frame is
 * painted by the widget itself, so the inner line edit is frameless and transparent.
 */
#include "UI/Repositories/LibrarySearchField.h"

#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/PaletteStyleSheet.h"
#include "UI/DesignSystem/SymbolPixmap.h"
#include "UI/DesignSystem/TextFieldFrame.h"
#include "UI/Sheets/SymbolView.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>

LibrarySearchField::LibrarySearchField(WorkspaceStore& store, QWidget* parent)
    : QWidget(parent), m_store(store), m_edit(new QLineEdit(this)), m_clear(new QToolButton(this)) {
    setObjectName("librarySearchField");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(9, 5, 9, 5);
    layout->setSpacing(6);
    layout->addWidget(new SymbolView(QStringLiteral("magnifyingglass"), 11, ForegroundStyle::secondary, this));

    m_edit->setObjectName("librarySearchText");
    m_edit->setPlaceholderText(QStringLiteral("Filter repositories\u2026"));
    m_edit->setFrame(false);
    m_edit->setFont(DesignFonts::system(12.5));
    m_edit->setFixedWidth(190);
    m_edit->setAttribute(Qt::WA_MacShowFocusRect, false);
    setPaletteFollowingStyleSheet(*m_edit, QStringLiteral("QLineEdit { background: transparent; }"));
    layout->addWidget(m_edit);

    m_clear->setObjectName("librarySearchClear");
    m_clear->setAutoRaise(true);
    m_clear->setCursor(Qt::ArrowCursor);
    m_clear->setFixedSize(16, 16);
    showClearSymbol();
    setPaletteFollowingStyleSheet(*m_clear, QStringLiteral("QToolButton { border: none; background: transparent; }"));
    // The field keeps its width whether or not the button shows.
    QSizePolicy policy = m_clear->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    m_clear->setSizePolicy(policy);
    layout->addWidget(m_clear);

    // textEdited fires for the user's edits but not for setText, so the text written by
    // showStoreText does not come back into the store as a new edit.
    connect(m_edit, &QLineEdit::textEdited, this, [this](const QString& text) { m_store.setLibrarySearchQuery(text); });
    // Clearing touches only the store; the field empties and the button hides when the change
    // signal arrives.
    connect(m_clear, &QToolButton::clicked, this, [this] { m_store.setLibrarySearchQuery(QString()); });
    connect(&store, &WorkspaceStore::librarySearchQueryChanged, this, &LibrarySearchField::showStoreText);
    // The signal reports later changes only, so this first call picks up a search text the store
    // already holds.
    showStoreText();
}

void LibrarySearchField::showStoreText() {
    // setText moves the cursor to the end and drops the undo history. Skipping it when the texts
    // agree lets the user type in the middle of a word without the echo from the store moving the
    // cursor.
    if (m_edit->text() != m_store.librarySearchQuery()) m_edit->setText(m_store.librarySearchQuery());
    m_clear->setVisible(!m_store.librarySearchQuery().isEmpty());
}

void LibrarySearchField::showClearSymbol() {
    m_clear->setIcon(QIcon(symbolPixmap(u"xmark.circle.fill", QSizeF(12, 12), ForegroundStyle::tertiary(palette()),
                                        devicePixelRatioF())));
}

void LibrarySearchField::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) showClearSymbol();
}

void LibrarySearchField::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    TextFieldFrame::paint(painter, QRectF(rect()), 7, palette());
}
