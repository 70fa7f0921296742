/*
 * Shows the store's repository analytics in a dialog with three pages: loading, empty and figures.
 * The constructor builds the frame and the pages once; from then on the store's signals drive
 * everything. A change of loading state or snapshot picks the page and, for figures, rebuilds
 * their whole widget tree, while changes to the repositories only update the title. The refresh
 * button merely asks the store for new data, and the result comes back through the same signals.
 */
#include "UI/Analytics/RepoAnalyticsSheet.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/Analytics/AnalyticsCards.h"
#include "UI/Analytics/AnalyticsCharts.h"
#include "UI/Analytics/ContributorBarsView.h"
#include "UI/Analytics/FileCompositionView.h"
#include "UI/DesignSystem/ButtonSymbol.h"
#include "UI/DesignSystem/ContentUnavailableView.h"
#include "UI/DesignSystem/ProgressSpinner.h"
#include "UI/DesignSystem/ScreenFit.h"
#include "UI/Sheets/ElidedLabel.h"
#include "UI/Sheets/SheetStyle.h"
#include "UI/Sheets/ToolSheetFrame.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

RepoAnalyticsSheet::RepoAnalyticsSheet(WorkspaceStore& store, QWidget* parent) : QDialog(parent), m_store(store) {
    setObjectName("repoAnalyticsSheet");
    setWindowTitle(QStringLiteral("Repository Analytics"));
    ScreenFit::fixedSize(*this, QSize(920, 680));
    setWindowModality(Qt::WindowModal);
    // The title names the repository the figures are of (showTitle).
    const ToolSheetFrame::Header header = ToolSheetFrame::header(
        QStringLiteral("chart.bar.xaxis"), QString(),
        QStringLiteral("Commit cadence, contributor impact, language breakdown, and pack statistics."), this);
    header.row->setContentsMargins(16, 16, 16, 16);
    m_title = header.title;

    m_refreshButton = new QPushButton(this);
    m_refreshButton->setObjectName("refreshButton");
    // Push buttons in a dialog are auto-default, so without this Enter could trigger a refresh.
    m_refreshButton->setAutoDefault(false);
    keepButtonSymbol(*m_refreshButton, QStringLiteral("arrow.clockwise"), QSizeF(13, 13),
                     [](const QPalette& palette) { return palette.color(QPalette::ButtonText); });
    m_refreshButton->setToolTip(QStringLiteral("Refresh"));
    connect(m_refreshButton, &QPushButton::clicked, this, [this] { m_store.refreshRepositoryAnalytics(); });
    header.row->addWidget(m_refreshButton);

    auto* body = new QWidget(this);
    // Adding a page to this layout makes it a child of the body, whatever parent it was created
    // with.
    m_pages = new QStackedLayout(body);
    m_pages->setContentsMargins(0, 0, 0, 0);
    m_loadingPage = new QWidget(this);
    m_loadingPage->setObjectName("analyticsLoading");
    auto* loading = new QVBoxLayout(m_loadingPage);
    loading->addStretch(1);
    loading->addWidget(new ProgressSpinner(22, m_loadingPage), 0, Qt::AlignHCenter);
    loading->addWidget(SheetStyle::secondaryLabel(QStringLiteral("Analyzing commit history and object database…"), 12,
                                                  m_loadingPage),
                       0, Qt::AlignHCenter);
    loading->addStretch(1);
    m_pages->addWidget(m_loadingPage);

    m_emptyPage = new ContentUnavailableView(QStringLiteral("No Analytics Available"), QStringLiteral("chart.bar"),
                                             QStringLiteral("Repository has no commits to analyze yet."), this);
    m_emptyPage->setObjectName("analyticsEmpty");
    m_pages->addWidget(m_emptyPage);

    m_figuresPage = new QScrollArea(this);
    m_figuresPage->setObjectName("analyticsFigures");
    // Lets the figures follow the viewport's width, which the charts and the width-dependent
    // legend need; with the horizontal bar off, only vertical scrolling remains.
    m_figuresPage->setWidgetResizable(true);
    m_figuresPage->setFrameShape(QFrame::NoFrame);
    m_figuresPage->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pages->addWidget(m_figuresPage);
    ToolSheetFrame::assemble(*this, header.strip, body, ToolSheetFrame::footer(*this, QStringLiteral("Done")));

    connect(&m_store, &WorkspaceStore::isLoadingAnalyticsChanged, this, &RepoAnalyticsSheet::showState);
    connect(&m_store, &WorkspaceStore::analyticsSnapshotChanged, this, &RepoAnalyticsSheet::showState);
    // The three signals can share one loop because their member pointers have the same type.
    // Loading and snapshot changes reach the title through showState.
    for (auto signal : {&WorkspaceStore::repositoriesChanged, &WorkspaceStore::activeRepositoryIDChanged,
                        &WorkspaceStore::analyticsRepositoryIDChanged})
        connect(&m_store, signal, this, &RepoAnalyticsSheet::showTitle);
    // Sets the first page and title, as the store may already hold figures or be loading. It must
    // come last, since it uses the title, the button and all the pages.
    showState();
}

// The order is that of the weekday counts, which are matched to the labels by position, starting
// with Sunday.
const QStringList& RepoAnalyticsSheet::weekdayLabels() {
    static const QStringList labels{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    return labels;
}

void RepoAnalyticsSheet::showTitle() {
    // The figures on show name their repository; while loading, or before any figures, the active one.
    std::optional<QUuid> shown = m_store.activeRepositoryID();
    // When figures of one repository are on show and another becomes active, the title keeps
    // naming the first one until loading starts.
    if (!m_store.isLoadingAnalytics() && m_store.analyticsSnapshot() && m_store.analyticsRepositoryID())
        shown = m_store.analyticsRepositoryID();
    // Stays empty when there is no repository to show or its id is not in the list, and the title
    // then ends after the dash.
    QString name;
    for (const RepositoryItem& repository : m_store.repositories())
        if (shown && repository.id == *shown) name = repository.name;
    m_title->setFullText(QStringLiteral("Repository Analytics — ") + name);
}

// Loading takes precedence over an existing snapshot, so a refresh hides the old figures until it
// ends. They stay in the hidden scroll area and are replaced only when a snapshot is next shown.
void RepoAnalyticsSheet::showState() {
    showTitle();
    m_refreshButton->setEnabled(!m_store.isLoadingAnalytics());
    if (m_store.isLoadingAnalytics()) {
        m_pages->setCurrentWidget(m_loadingPage);
    } else if (m_store.analyticsSnapshot()) {
        // The scroll area gives up its previous figures, which the caller then owns and must
        // delete. The first time there are none, and deleting null does nothing.
        delete m_figuresPage->takeWidget();
        m_figuresPage->setWidget(buildFigures());
        m_pages->setCurrentWidget(m_figuresPage);
    } else {
        m_pages->setCurrentWidget(m_emptyPage);
    }
}

// Must be called only while the store has a snapshot, which showState checks first, because the
// optional is dereferenced without a test. The result has no parent until the scroll area takes it
// over.
QWidget* RepoAnalyticsSheet::buildFigures() {
    const RepoAnalyticsSnapshot& snapshot = *m_store.analyticsSnapshot();
    auto* figures = new QWidget;
    auto* column = new QVBoxLayout(figures);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(18);

    const QColor purple = StandardColors::color(StandardColors::Name::purple, palette());
    const QColor orange = StandardColors::color(StandardColors::Name::orange, palette());
    auto* headline = new QHBoxLayout;
    headline->setSpacing(12);
    // The stretch of 1 on each headline card gives all of them an equal claim on the width.
    headline->addWidget(AnalyticsCards::kpiCard(QStringLiteral("Commits Analyzed"), QString::number(snapshot.totalCommits),
                                                std::nullopt, QStringLiteral("arrow.triangle.branch"),
                                                KelvoTheme::cobalt(), figures), 1);
    headline->addWidget(AnalyticsCards::kpiCard(QStringLiteral("Contributors"), QString::number(snapshot.totalContributors),
                                                std::nullopt, QStringLiteral("person.2.fill"), KelvoTheme::aquamarine(),
                                                figures), 1);
    headline->addWidget(AnalyticsCards::kpiCard(QStringLiteral("Tracked Files"), QString::number(snapshot.totalTrackedFiles),
                                                std::nullopt, QStringLiteral("doc.on.doc.fill"), purple, figures), 1);
    // The only headline card with a subtitle, so it sets the height of the row.
    headline->addWidget(AnalyticsCards::kpiCard(QStringLiteral("Git Pack Size"), snapshot.repoDiskSizeText,
                                                snapshot.objectSummaryText, QStringLiteral("internaldrive.fill"), orange,
                                                figures), 1);
    column->addLayout(headline);

    // Each call to card overwrites this with the new card's column, so a card's content has to be
    // added before the next card is created.
    QVBoxLayout* inner = nullptr;
    if (!snapshot.weeklyActivity.isEmpty()) {
        QWidget* weekly = AnalyticsCards::card(QStringLiteral("Weekly Commit Activity"), 13, 8, 0.5, &inner, figures);
        weekly->setObjectName("weeklyCard");
        inner->addWidget(AnalyticsCharts::weeklyActivity(snapshot.weeklyActivity, 150, weekly));
        column->addWidget(weekly);
    }

    auto* activity = new QHBoxLayout;
    activity->setSpacing(12);
    // This card and the hourly one are built without an emptiness check, unlike the weekly,
    // language and contributor cards, which are left out when they have no data.
    QWidget* weekdays = AnalyticsCards::card(QStringLiteral("Commits by Day of Week"), 12.5, 8, 0.5, &inner, figures);
    weekdays->setObjectName("weekdayCard");
    inner->addWidget(
        AnalyticsCharts::bars(snapshot.weekdayActivity, weekdayLabels(), KelvoTheme::aquamarine(), 4, 120, weekdays));
    activity->addWidget(weekdays, 1);
    QWidget* hourCard = AnalyticsCards::card(QStringLiteral("Commits by Hour of Day"), 12.5, 8, 0.5, &inner, figures);
    hourCard->setObjectName("hourCard");
    // Without categories the bars are labelled by position, so index 0 is the first hour slot and
    // every third one gets a number.
    inner->addWidget(AnalyticsCharts::bars(snapshot.hourActivity, {}, KelvoTheme::cobalt(), 2, 120, hourCard));
    activity->addWidget(hourCard, 1);
    column->addLayout(activity);

    if (!snapshot.languageBreakdown.isEmpty()) {
        QWidget* files = AnalyticsCards::card(QStringLiteral("File Composition"), 13, 8, 0.5, &inner, figures);
        files->setObjectName("fileCompositionCard");
        inner->addWidget(new FileCompositionView(snapshot.languageBreakdown, files));
        column->addWidget(files);
    }
    if (!snapshot.topContributors.isEmpty()) {
        QWidget* people = AnalyticsCards::card(QStringLiteral("Top Contributors"), 13, 8, 0.5, &inner, figures);
        people->setObjectName("contributorsCard");
        inner->addWidget(new ContributorBarsView(snapshot.topContributors, people));
        column->addWidget(people);
    }
    // Takes up spare height when few cards are shown, so they stay at the top rather than being
    // stretched to fill the viewport.
    column->addStretch(1);
    return figures;
}
