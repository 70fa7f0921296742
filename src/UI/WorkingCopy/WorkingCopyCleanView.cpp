/*
 * Fills a centred column of symbol, title and description from the store's active repository. Each
 * of the four store signals runs refresh, which picks one of three texts and ends in
 * refreshColors, which picks the symbol for the same state. A palette change runs refreshColors
 * alone, since the texts do not depend on colours. Both methods let a missing folder win over
 * waiting for git, and that order must stay the same in the two.
 */
#include "UI/WorkingCopy/WorkingCopyCleanView.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/LineLimitedLabel.h"
#include "UI/DesignSystem/SymbolPixmap.h"
#include "UI/Repositories/RepositoryChangeText.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

WorkingCopyCleanView::WorkingCopyCleanView(WorkspaceStore& store, QWidget* parent)
    : QWidget(parent), m_store(store), m_title(new QLabel(this)), m_symbol(new QLabel(this)),
      // A branch name or a folder's path can run to megabytes: a few lines show, ending in "…".
      m_description(new LineLimitedLabel(4, DesignFonts::system(12), "workingCopyCleanDescription", this)) {
    setObjectName(QStringLiteral("workingCopyClean"));
    m_title->setObjectName(QStringLiteral("workingCopyCleanTitle"));
    m_title->setFont(DesignFonts::system(15, QFont::DemiBold));
    m_title->setAlignment(Qt::AlignHCenter);
    m_description->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_symbol->setAlignment(Qt::AlignHCenter);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(8);
    // Equal stretches above and below keep the three labels in the vertical middle.
    column->addStretch(1);
    column->addWidget(m_symbol);
    column->addWidget(m_title);
    column->addWidget(m_description);
    column->addStretch(1);

    connect(&m_store, &WorkspaceStore::repositoriesChanged, this, &WorkingCopyCleanView::refresh);
    connect(&m_store, &WorkspaceStore::activeRepositoryIDChanged, this, &WorkingCopyCleanView::refresh);
    connect(&m_store, &WorkspaceStore::missingRepositoryIDsChanged, this, &WorkingCopyCleanView::refresh);
    connect(&m_store, &WorkspaceStore::isAwaitingActiveRepositoryChanged, this, &WorkingCopyCleanView::refresh);
    // The signals report only later changes, so the present state is read once here, after the
    // labels exist.
    refresh();
}

bool WorkingCopyCleanView::isMissing() const {
    const auto repository = m_store.activeRepository();
    return repository && m_store.isRepositoryMissing(repository->id);
}

void WorkingCopyCleanView::refresh() {
    const auto repository = m_store.activeRepository();
    // A true answer means there is an active repository, so this branch uses `repository` without
    // a check of its own.
    if (isMissing()) {
        m_title->setText(missingFolderText());
        m_description->setFullText(missingFolderDescription(repository->localPath));
    } else if (m_store.isAwaitingActiveRepository()) {
        // Clean is what git says, once it has answered.
        m_title->setText(QStringLiteral("Reading Working Copy\u2026"));
        m_description->setFullText(QStringLiteral("Git is reading the status of this repository."));
    } else {
        m_title->setText(QStringLiteral("Working Copy Clean"));
        // Without an active repository this text is chosen too, so the branch name falls back to
        // an empty string.
        m_description->setFullText(QStringLiteral("No modified or untracked files on %1.")
                                   .arg(repository ? repository->currentBranch : QString()));
    }
    refreshColors();
}

void WorkingCopyCleanView::refreshColors() {
    const QColor secondary = ForegroundStyle::secondary(palette());
    const QString symbol = m_store.isAwaitingActiveRepository() ? QStringLiteral("clock") : QStringLiteral("checkmark.circle");
    // The colour is drawn into the pixmap, so a new palette needs a new pixmap.
    m_symbol->setPixmap(isMissing() ? symbolPixmap(u"exclamationmark.triangle", QSizeF(34, 34), KelvoTheme::coralSignal(),
                                                   devicePixelRatioF())
                                    : symbolPixmap(symbol, QSizeF(34, 34), secondary, devicePixelRatioF()));
    // The label gets a palette of its own with only the text colour replaced. It is set on the
    // child, so it sends this widget no PaletteChange that would start refreshColors again.
    QPalette descriptionPalette = palette();
    descriptionPalette.setColor(QPalette::WindowText, secondary);
    m_description->setPalette(descriptionPalette);
}

void WorkingCopyCleanView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) refreshColors();
    QWidget::changeEvent(event);
}
