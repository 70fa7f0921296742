/*
 * Lays out the working-copy column and shows the parts that apply to the store's present state.
 * Three banners, each with its own divider, sit above the composer, the filter bar and a stack
 * that holds the list and the clean view. Store signals drive two refreshes: refreshBanners shows
 * or hides each banner together with its divider, and refreshContent picks the page of the stack.
 * Both also run once at the end of the constructor, to show the state the store already has.
 */
#include "UI/WorkingCopy/WorkingCopyView.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/Hairline.h"
#include "UI/WorkingCopy/BisectMiniBannerView.h"
#include "UI/WorkingCopy/CommitComposerView.h"
#include "UI/WorkingCopy/IdentityBannerView.h"
#include "UI/WorkingCopy/OperationBannerView.h"
#include "UI/WorkingCopy/WorkingCopyCleanView.h"
#include "UI/WorkingCopy/WorkingCopyFilterBar.h"
#include "UI/WorkingCopy/WorkingCopyListView.h"

#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// A hairline across the column.
Hairline* columnDivider(QWidget* parent) {
    return new Hairline(
        [](const QPalette& palette) { return KelvoTheme::withOpacity(ForegroundStyle::primary(palette), 0.12); },
        parent);
}

}  // namespace

// The class must keep m_content declared before m_list and m_clean: members are initialised in
// that order, and both pages take it as their parent.
WorkingCopyView::WorkingCopyView(WorkspaceStore& store, QWidget* parent)
    : QWidget(parent),
      m_store(store),
      m_operationBanner(new OperationBannerView(store, this)),
      m_bisectBanner(new BisectMiniBannerView(store, this)),
      m_identityBanner(new IdentityBannerView(store, this)),
      m_composer(new CommitComposerView(store, this)),
      m_content(new QStackedWidget(this)),
      m_list(new WorkingCopyListView(store, m_content)),
      m_clean(new WorkingCopyCleanView(store, m_content)) {
    setObjectName(QStringLiteral("WorkingCopyView"));
    setMinimumWidth(290);
    setMaximumWidth(460);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The order must match the arrays in refreshBanners, which pair a banner with its divider by
    // index. The casts give the braced list a single element type.
    for (QWidget* banner : {static_cast<QWidget*>(m_operationBanner), static_cast<QWidget*>(m_bisectBanner),
                            static_cast<QWidget*>(m_identityBanner)}) {
        column->addWidget(banner);
        m_bannerDividers.append(columnDivider(this));
        column->addWidget(m_bannerDividers.last());
    }
    column->addWidget(m_composer);
    column->addWidget(columnDivider(this));
    column->addWidget(new WorkingCopyFilterBar(store, this));
    column->addWidget(columnDivider(this));
    m_content->addWidget(m_list);
    m_content->addWidget(m_clean);
    // The only item with a stretch factor, so the list or the clean view takes the height the rest
    // leaves over.
    column->addWidget(m_content, 1);

    for (const auto signal : {&WorkspaceStore::activeOperationStateChanged, &WorkspaceStore::bisectStateChanged,
                              &WorkspaceStore::activeRepoIdentityChanged, &WorkspaceStore::identityProfilesChanged,
                              &WorkspaceStore::logicalFoldersChanged, &WorkspaceStore::repositoriesChanged,
                              &WorkspaceStore::activeRepositoryIDChanged})
        connect(&m_store, signal, this, &WorkingCopyView::refreshBanners);
    connect(&m_store, &WorkspaceStore::repositoriesChanged, this, &WorkingCopyView::refreshContent);
    connect(&m_store, &WorkspaceStore::activeRepositoryIDChanged, this, &WorkingCopyView::refreshContent);
    connect(&m_store, &WorkspaceStore::missingRepositoryIDsChanged, this, &WorkingCopyView::refreshContent);
    refreshBanners();
    refreshContent();
}

QSize WorkingCopyView::sizeHint() const { return {345, QWidget::sizeHint().height()}; }

void WorkingCopyView::refreshBanners() {
    // The identity banner needs an expected identity as well as a mismatch.
    const bool shown[] = {
        m_store.activeOperationState() != RepositoryOperationState::normal,
        m_store.bisectState().isActive,
        m_store.hasIdentityMismatchForActiveRepo() && m_store.expectedIdentityForActiveRepo().has_value(),
    };
    QWidget* const banners[] = {m_operationBanner, m_bisectBanner, m_identityBanner};
    for (int index = 0; index < 3; ++index) {
        banners[index]->setVisible(shown[index]);
        m_bannerDividers[index]->setVisible(shown[index]);
    }
}

void WorkingCopyView::refreshContent() {
    // Empty when there is no active repository; the test for that comes first below, so the later
    // ones can dereference it.
    const auto repository = m_store.activeRepository();
    // The lists stay while a filter hides every file; only a working copy without changes is "clean". A
    // folder that has gone has no working copy: what was loaded last is no longer there to act on.
    const bool isClean = !repository || repository->workingCopyFiles.isEmpty() || m_store.isRepositoryMissing(repository->id);
    // The two classes are unrelated to the compiler here, so the conditional needs both sides cast
    // to QWidget*.
    m_content->setCurrentWidget(isClean ? static_cast<QWidget*>(m_clean) : static_cast<QWidget*>(m_list));
}

void WorkingCopyView::paintEvent(QPaintEvent*) {
    // The fill is translucent, so what lies behind the column shows through. The temporary painter
    // ends with this statement, before the child widgets paint.
    QPainter(this).fillRect(rect(), KelvoTheme::withOpacity(palette().color(QPalette::Base), 0.45));
}
