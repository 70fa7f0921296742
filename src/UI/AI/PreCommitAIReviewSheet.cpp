/*
 * Mirrors the store's review state in a dialog. The constructor builds four stacked pages once
 * (progress, result, failure, empty) and connects three store signals to showReview(), which reads
 * the whole state again and picks the page. Only the result page's content is rebuilt, by
 * showResult(), each time a result is shown. Control flows one way: the Re-Scan button asks the
 * store for a new run, and the sheet changes only when the store's signals come back.
 */
#include "UI/AI/PreCommitAIReviewSheet.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/AI/AISheetParts.h"
#include "UI/AI/ReviewFindingRow.h"
#include "UI/AI/SheetIconTile.h"
#include "UI/DesignSystem/CapsuleBadge.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/LineLimitedLabel.h"
#include "UI/Sheets/RoundedPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {


QColor transparent(const QPalette&) { return Qt::transparent; }

} // namespace

PreCommitAIReviewSheet::PreCommitAIReviewSheet(WorkspaceStore& store, QWidget* parent)
    : QDialog(parent), m_store(store) {
    setObjectName("preCommitAIReviewSheet");
    m_body = new QStackedWidget(this);
    m_body->setObjectName("reviewBody");
    m_progressPage = AISheetParts::progressPage(QStringLiteral("Auditing your diff\u2026"), 10, m_body);
    m_progressPage->setObjectName("reviewProgress");
    m_body->addWidget(m_progressPage);

    m_resultPage = new QWidget(m_body);
    m_resultPage->setObjectName("reviewResult");
    auto* resultLayout = new QVBoxLayout(m_resultPage);
    resultLayout->setContentsMargins(0, 0, 0, 0);
    m_body->addWidget(m_resultPage);

    const AISheetParts::FailurePage failure =
        AISheetParts::failurePage(QStringLiteral("reviewFailure"), QStringLiteral("Could Not Read the Diff"), m_body);
    m_failurePage = failure.page;
    m_failureText = failure.text;
    m_body->addWidget(m_failurePage);

    // Shown when the store has neither a running review nor a result nor a failure, so that no
    // page from an earlier state stays visible.
    m_emptyPage = new QWidget(m_body);
    m_body->addWidget(m_emptyPage);
    // makeHeader() creates the badge and the Re-Scan button that showReview() uses, so this has to
    // come before the first showReview(). The header and footer do not depend on each other, as
    // C++ leaves the order of these two calls open.
    AISheetParts::installFrame(*this, QStringLiteral("Pre-Commit AI Code Review"), makeHeader(), m_body, makeFooter());

    // All three signals lead to the same method, which looks at the full state instead of at what
    // changed, so the order in which the store emits them does not affect the final page.
    connect(&m_store, &WorkspaceStore::isRunningAIReviewChanged, this, &PreCommitAIReviewSheet::showReview);
    connect(&m_store, &WorkspaceStore::aiReviewResultChanged, this, &PreCommitAIReviewSheet::showReview);
    connect(&m_store, &WorkspaceStore::aiReviewFailureChanged, this, &PreCommitAIReviewSheet::showReview);
    // Signals sent before the sheet existed are not repeated, so the state the store is already in
    // has to be read once here.
    showReview();
}

QWidget* PreCommitAIReviewSheet::makeHeader() {
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(18, 14, 18, 14);
    row->setSpacing(12);
    const auto accent = [](const QPalette& palette) { return StandardColors::accent(palette); };
    row->addWidget(new SheetIconTile(
        QStringLiteral("sparkles.rectangle.stack.fill"), {.tileSize = 36, .symbolSize = 16, .cornerRadius = 10},
        [accent](const QPalette& palette, const QRectF&) { return QBrush(KelvoTheme::withOpacity(accent(palette), 0.14)); },
        accent, header));

    auto* titleBlock = new QVBoxLayout;
    titleBlock->setSpacing(2);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    QLabel* title =
        AISheetParts::label(QStringLiteral("Pre-Commit AI Code Review"), 15, QFont::DemiBold, false, header);
    title->setObjectName("sheetTitle");
    titleRow->addWidget(title);
    // Starts without text; showReview() gives it its wording and colour and decides whether it is
    // visible.
    m_badge = new CapsuleBadge(DesignFonts::system(10, QFont::DemiBold), QMarginsF(7, 2, 7, 2), header);
    m_badge->setObjectName("reviewSourceBadge");
    titleRow->addWidget(m_badge);
    titleRow->addStretch();
    titleBlock->addLayout(titleRow);
    QLabel* subtitle = AISheetParts::label(
        QStringLiteral("Audits your staged/working changes for bugs, leaked secrets, debug prints, and safety issues."),
        12, QFont::Normal, true, header);
    subtitle->setWordWrap(true);
    titleBlock->addWidget(subtitle);
    row->addLayout(titleBlock, 1);

    m_rescanButton = AISheetParts::symbolButton(QStringLiteral("Re-Scan"), QStringLiteral("arrow.clockwise"), header);
    m_rescanButton->setObjectName("rescanButton");
    // Changes nothing in the sheet directly: the progress page and the disabled button follow from
    // the store's signals.
    connect(m_rescanButton, &QPushButton::clicked, this, [this] { m_store.runPreCommitAIReview(); });
    row->addWidget(m_rescanButton);
    return header;
}

QWidget* PreCommitAIReviewSheet::makeFooter() {
    auto* footer = new QWidget(this);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(18, 12, 18, 12);
    row->addStretch();
    auto* close = new QPushButton(QStringLiteral("Close"), footer);
    close->setObjectName("closeButton");
    close->setDefault(true);
    // Only closes the dialog. The store is not called, so a review still running is not asked to
    // stop.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    row->addWidget(close);
    return footer;
}

// The order of the tests is the rule: running wins over a result, and a result over a failure.
// During a re-scan an earlier result may still be in the store, yet the progress page shows, the
// badge is hidden and the button is disabled until the run ends.
void PreCommitAIReviewSheet::showReview() {
    const bool running = m_store.isRunningAIReview();
    const auto& result = m_store.aiReviewResult();
    m_rescanButton->setEnabled(!running);
    m_badge->setVisible(result.has_value() && !running);
    if (result) {
        // The lambdas have different types, which the conditional operator cannot reconcile, so
        // both are converted to ColorRole explicitly.
        m_badge->setBadge(result->usedLLM ? QStringLiteral("LLM Audit") : QStringLiteral("Local Static Scan"),
                          result->usedLLM ? CapsuleBadge::ColorRole([](const QPalette& p) { return StandardColors::accent(p); })
                                          : CapsuleBadge::ColorRole([](const QPalette&) { return KelvoTheme::aquamarine(); }));
    }
    if (running) {
        m_body->setCurrentWidget(m_progressPage);
    } else if (result) {
        // The page is filled before it is raised, so the findings of an earlier result do not
        // appear in between.
        showResult();
        m_body->setCurrentWidget(m_resultPage);
    } else if (const auto& failure = m_store.aiReviewFailure()) {
        m_failureText->setFullText(*failure);
        m_body->setCurrentWidget(m_failurePage);
    } else {
        m_body->setCurrentWidget(m_emptyPage);
    }
}

// Needs a result in the store, as it dereferences the optional unchecked; showReview() calls it
// only in the branch where one is present.
void PreCommitAIReviewSheet::showResult() {
    const AICodeReviewResult& result = *m_store.aiReviewResult();
    // Null the first time, which delete accepts. Later it is the old scroll area, which takes its
    // content with it and drops out of the page's layout, so results do not pile up below each
    // other.
    delete m_resultContent;
    // Created without a parent because the scroll area takes ownership of it in setWidget()
    // further down.
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    auto* summaryBox = new RoundedPanel(
        8, [](const QPalette& palette) { return AISheetParts::controlBackground(palette); }, transparent, content);
    summaryBox->setObjectName("reviewSummaryBox");
    auto* summaryLayout = new QVBoxLayout(summaryBox);
    summaryLayout->setContentsMargins(12, 12, 12, 12);
    QLabel* summary = AISheetParts::selectableText(result.summary, 12.5, QFont::Normal, false, summaryBox);
    summary->setObjectName("reviewSummary");
    summaryLayout->addWidget(summary);
    column->addWidget(summaryBox);

    if (result.findings.isEmpty()) {
        column->addWidget(AISheetParts::statusCard("allClearCard", QStringLiteral("checkmark.shield.fill"),
                                     [](const QPalette&) { return KelvoTheme::aquamarine(); },
                                     QStringLiteral("No Issues Found"),
                                     AISheetParts::label(QStringLiteral("Your diff looks clean and ready to commit."),
                                                         12, QFont::Normal, true, content),
                                     content));
    }
    for (const AICodeReviewFinding& finding : result.findings) column->addWidget(new ReviewFindingRow(finding, content));
    // The scroll area makes the content at least as tall as its viewport. With one short finding
    // this stretch takes the rest, and the cards are not pulled apart.
    column->addStretch();

    QScrollArea* scroll = AISheetParts::scrollArea(content, m_resultPage);
    scroll->setObjectName("reviewScroll");
    m_resultContent = scroll;
    m_resultPage->layout()->addWidget(scroll);
}
