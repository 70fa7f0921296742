#include "UI/WorkingCopy/WorkingCopyCleanView.h"

#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/SymbolPixmap.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

WorkingCopyCleanView::WorkingCopyCleanView(WorkspaceStore& store, QWidget* parent)
    : QWidget(parent), m_store(store), m_symbol(new QLabel(this)), m_description(new QLabel(this)) {
    setObjectName(QStringLiteral("workingCopyClean"));
    auto* title = new QLabel(QStringLiteral("Working Copy Clean"), this);
    title->setObjectName(QStringLiteral("workingCopyCleanTitle"));
    title->setFont(DesignFonts::system(15, QFont::DemiBold));
    title->setAlignment(Qt::AlignHCenter);
    m_description->setObjectName(QStringLiteral("workingCopyCleanDescription"));
    m_description->setTextFormat(Qt::PlainText);  // a branch name is data
    m_description->setFont(DesignFonts::system(12));
    m_description->setAlignment(Qt::AlignHCenter);
    m_description->setWordWrap(true);
    m_symbol->setAlignment(Qt::AlignHCenter);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(8);
    column->addStretch(1);
    column->addWidget(m_symbol);
    column->addWidget(title);
    column->addWidget(m_description);
    column->addStretch(1);

    connect(&m_store, &WorkspaceStore::repositoriesChanged, this, &WorkingCopyCleanView::refresh);
    connect(&m_store, &WorkspaceStore::activeRepositoryIDChanged, this, &WorkingCopyCleanView::refresh);
    refresh();
    refreshColors();
}

void WorkingCopyCleanView::refresh() {
    const auto repository = m_store.activeRepository();
    m_description->setText(QStringLiteral("No modified or untracked files on %1.")
                               .arg(repository ? repository->currentBranch : QString()));
}

void WorkingCopyCleanView::refreshColors() {
    const QColor secondary = ForegroundStyle::secondary(palette());
    m_symbol->setPixmap(symbolPixmap(u"checkmark.circle", QSizeF(34, 34), secondary, devicePixelRatioF()));
    QPalette descriptionPalette = palette();
    descriptionPalette.setColor(QPalette::WindowText, secondary);
    m_description->setPalette(descriptionPalette);
}

void WorkingCopyCleanView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) refreshColors();
    QWidget::changeEvent(event);
}
