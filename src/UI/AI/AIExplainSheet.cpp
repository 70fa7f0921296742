/*
 * Shows the store's AI explanation of a change in a dialog, with a header above, a footer below
 * and one of four pages between them. The sheet holds no copy of the explanation: each store
 * signal leads to the same refresh, which reads the store again, updates the header and the copy
 * button and picks the page. The busy, failure and empty pages are built once, while the sections
 * of the result page are thrown away and rebuilt on each refresh that shows a result. Copying also
 * reads the store, not the labels.
 */
#include "UI/AI/AIExplainSheet.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/AI/AISheetParts.h"
#include "UI/AI/ExplanationMarkdown.h"
#include "UI/AI/SheetIconTile.h"
#include "UI/DesignSystem/CapsuleBadge.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/LineLimitedLabel.h"
#include "UI/Sheets/ElidedLabel.h"
#include "UI/Sheets/RoundedPanel.h"
#include "UI/Sheets/SymbolView.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {


// Has the same signature as the other color roles, so it can be passed where a panel expects a
// role but no color is wanted.
QColor transparent(const QPalette&) { return Qt::transparent; }
QColor purple(const QPalette& palette) { return StandardColors::color(StandardColors::Name::purple, palette); }
// Cobalt as text: on a dark background the brand's deep blue is too dark to read, so it is lightened there.
QColor cobalt(const QPalette& palette) {
    // lighter(175) multiplies the HSV brightness by 1.75, so a value of 100 becomes 175; the hue
    // stays.
    return StandardColors::isDarkAppearance(palette) ? KelvoTheme::cobalt().lighter(175) : KelvoTheme::cobalt();
}

// A section's heading over its rows.
QVBoxLayout* section(const QString& heading, QWidget* parent, QVBoxLayout* into) {
    // Has no parent until addLayout below gives it to `into`. The heading belongs to `parent`,
    // which therefore has to be the widget that `into` lays out.
    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    column->addWidget(AISheetParts::label(heading, 12, QFont::DemiBold, true, parent));
    into->addLayout(column);
    // The caller adds its rows to this column, which keeps them under the heading.
    return column;
}

// A line of a list: a small symbol beside wrapped, selectable text.
QWidget* symbolLine(const QString& symbol, const SymbolView::ColorRole& tint, const QString& text, qreal points,
                    bool secondary, QWidget* parent) {
    auto* line = new QWidget(parent);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* symbolColumn = new QVBoxLayout;
    // The 2 pixels on top lower the symbol towards the middle of the first text line, and the
    // stretch below keeps it there when the text wraps over several lines.
    symbolColumn->setContentsMargins(0, 2, 0, 0);
    symbolColumn->addWidget(new SymbolView(symbol, 11, tint, line));
    symbolColumn->addStretch();
    row->addLayout(symbolColumn);
    // The stretch factor gives the text all the width that the symbol leaves.
    row->addWidget(AISheetParts::selectableText(text, points, QFont::Normal, secondary, line), 1);
    return line;
}

} // namespace

// The store is held by reference and has to outlive the sheet.
AIExplainSheet::AIExplainSheet(WorkspaceStore& store, QWidget* parent) : QDialog(parent), m_store(store) {
    setObjectName("aiExplainSheet");
    // The pages are added here once; afterwards only the current one changes.
    m_content = new QStackedWidget(this);
    m_content->setObjectName("explainContent");
    m_busyPage = AISheetParts::progressPage(QStringLiteral("Analyzing diff structure, symbols, and impact\u2026"), 12,
                                            m_content);
    m_busyPage->setObjectName("explainBusy");
    m_content->addWidget(m_busyPage);

    // Starts with an empty layout, which showResult fills. It has no margins because the scrolled
    // content brings its own.
    m_resultPage = new QWidget(m_content);
    m_resultPage->setObjectName("explainResult");
    auto* resultLayout = new QVBoxLayout(m_resultPage);
    resultLayout->setContentsMargins(0, 0, 0, 0);
    m_content->addWidget(m_resultPage);

    const AISheetParts::FailurePage failure = AISheetParts::failurePage(
        QStringLiteral("explainFailure"), QStringLiteral("Could Not Read the Change"), m_content);
    m_failurePage = failure.page;
    // Kept apart from the page so that showExplanation can put in the reason of each new failure.
    m_failureText = failure.text;
    m_content->addWidget(m_failurePage);

    m_emptyPage = new QWidget(m_content);
    m_emptyPage->setObjectName("explainEmpty");
    auto* emptyColumn = new QVBoxLayout(m_emptyPage);
    emptyColumn->setSpacing(8);
    // This stretch and the one after the last label share the spare height, which centers the
    // message vertically.
    emptyColumn->addStretch();
    emptyColumn->addWidget(new SymbolView(QStringLiteral("sparkles"), 36,
                                          [](const QPalette& palette) {
                                              return palette.color(QPalette::PlaceholderText);
                                          },
                                          m_emptyPage),
                           0, Qt::AlignHCenter);
    emptyColumn->addWidget(
        AISheetParts::label(QStringLiteral("Nothing to Explain"), 17, QFont::DemiBold, false, m_emptyPage), 0,
        Qt::AlignHCenter);
    emptyColumn->addWidget(AISheetParts::label(QStringLiteral("Select a commit, PR, MR, or working copy changes."),
                                               12.5, QFont::Normal, true, m_emptyPage),
                           0, Qt::AlignHCenter);
    emptyColumn->addStretch();
    m_content->addWidget(m_emptyPage);
    // makeHeader and makeFooter create the title, the badge and the copy button that
    // showExplanation uses, so this has to come before the first refresh. Neither of the two
    // relies on the other, so the order in which the arguments are evaluated does not matter.
    AISheetParts::installFrame(*this, QStringLiteral("AI Explanation"), makeHeader(), m_content, makeFooter());

    // All three signals lead to one slot that reads the whole state, so the order in which the
    // store sends them does not affect the final page.
    connect(&m_store, &WorkspaceStore::isLoadingAIExplainChanged, this, &AIExplainSheet::showExplanation);
    connect(&m_store, &WorkspaceStore::aiExplainResultChanged, this, &AIExplainSheet::showExplanation);
    connect(&m_store, &WorkspaceStore::aiExplainFailureChanged, this, &AIExplainSheet::showExplanation);
    // The signals report only later changes; a run already under way or a result already in the
    // store needs this first call.
    showExplanation();
}

QWidget* AIExplainSheet::makeHeader() {
    auto* header = new RoundedPanel(
        0, [](const QPalette& palette) { return KelvoTheme::withOpacity(AISheetParts::controlBackground(palette), 0.65); },
        transparent, this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(10);
    row->addWidget(new SheetIconTile(
        QStringLiteral("sparkles"), {.tileSize = 34, .symbolSize = 15, .cornerRadius = 9},
        [](const QPalette& palette, const QRectF& tile) {
            // The gradient is built from the rectangle passed in, so it runs from corner to corner
            // whatever the tile's size: purple at the top left, cobalt at the bottom right, both
            // at 22 percent opacity.
            QLinearGradient gradient(tile.topLeft(), tile.bottomRight());
            gradient.setColorAt(0, KelvoTheme::withOpacity(purple(palette), 0.22));
            gradient.setColorAt(1, KelvoTheme::withOpacity(KelvoTheme::cobalt(), 0.22));
            return QBrush(gradient);
        },
        purple, header));

    auto* titleColumn = new QVBoxLayout;
    titleColumn->setSpacing(2);
    QLabel* title = AISheetParts::label(QStringLiteral("AI Explanation"), 14.5, QFont::DemiBold, false, header);
    title->setObjectName("sheetTitle");
    titleColumn->addWidget(title);
    // Stays empty until showExplanation sets the title of a result; one too long for the row is
    // cut at its right end.
    m_resultTitle = new ElidedLabel(Qt::ElideRight, header);
    m_resultTitle->setObjectName("explainTitle");
    m_resultTitle->setFont(DesignFonts::system(11.5));
    m_resultTitle->setForegroundRole(QPalette::PlaceholderText);
    titleColumn->addWidget(m_resultTitle);
    // The titles take the spare width, which pushes the badge to the right edge.
    row->addLayout(titleColumn, 1);

    m_badge = new CapsuleBadge(DesignFonts::system(10.5, QFont::DemiBold), QMarginsF(8, 3, 8, 3), header);
    m_badge->setObjectName("explainSourceBadge");
    row->addWidget(m_badge);
    return header;
}

QWidget* AIExplainSheet::makeFooter() {
    auto* footer = new QWidget(this);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(16, 10, 16, 10);
    m_copyButton =
        AISheetParts::symbolButton(QStringLiteral("Copy Markdown"), QStringLiteral("doc.on.doc"), footer);
    m_copyButton->setObjectName("copyMarkdownButton");
    connect(m_copyButton, &QPushButton::clicked, this, &AIExplainSheet::copyMarkdown);
    row->addWidget(m_copyButton);
    row->addStretch();
    // Escape closes the sheet as Done does (the dialog's reject).
    auto* done = new QPushButton(QStringLiteral("Done"), footer);
    done->setObjectName("doneButton");
    // Push buttons in a QDialog are auto-default, so without this Enter could press Done and close
    // the sheet.
    done->setAutoDefault(false);
    connect(done, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(done);
    return footer;
}

// Brings every part of the sheet in line with the store. Loading comes before a result, a result
// before a failure, and the empty page is what remains, so an old failure still in the store does
// not show while a new run is loading.
void AIExplainSheet::showExplanation() {
    const auto& result = m_store.aiExplainResult();
    // Title, badge and copy button depend on the result alone, not on the page: if the store still
    // holds a result during a new run, they stay visible around the busy page and the old text can
    // still be copied.
    m_resultTitle->setVisible(result.has_value());
    m_resultTitle->setFullText(result ? result->title : QString());
    m_badge->setVisible(result.has_value());
    if (result) {
        // The badge tells where the text came from, purple for a language model and cobalt for the
        // local analyzer.
        m_badge->setBadge(result->usedLLM ? QStringLiteral("LLM Analysis") : QStringLiteral("Local Semantic Analyzer"),
                          result->usedLLM ? CapsuleBadge::ColorRole(purple) : CapsuleBadge::ColorRole(cobalt));
    }
    m_copyButton->setVisible(result.has_value());
    if (m_store.isLoadingAIExplain()) {
        m_content->setCurrentWidget(m_busyPage);
    } else if (result) {
        // The sections are rebuilt before the page is switched to, so the page does not come up
        // with those of an earlier result.
        showResult();
        m_content->setCurrentWidget(m_resultPage);
    } else if (const auto& failure = m_store.aiExplainFailure()) {
        m_failureText->setFullText(*failure);
        m_content->setCurrentWidget(m_failurePage);
    } else {
        m_content->setCurrentWidget(m_emptyPage);
    }
}

// Requires a result in the store, since it dereferences without asking; showExplanation has
// checked that before the call.
void AIExplainSheet::showResult() {
    const AIExplainResult& result = *m_store.aiExplainResult();
    // Deleting the old scroll area also takes it out of the page's layout and destroys its
    // children, so results do not pile up. It happens at once, so this method must not be called
    // from a signal of a widget inside the old sections.
    delete m_resultScroll;
    // Created without a parent; it is handed to scrollArea below once its sections are in.
    auto* content = new QWidget;
    content->setObjectName("explainSections");
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);

    // The card is always built, even for an empty headline or summary, while the three sections
    // after it appear only when their lists hold something.
    auto* card = new RoundedPanel(
        10, [](const QPalette& palette) { return KelvoTheme::withOpacity(palette.color(QPalette::Window), 0.6); },
        transparent, content);
    card->setObjectName("summaryCard");
    auto* cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(14, 14, 14, 14);
    cardColumn->setSpacing(6);
    cardColumn->addWidget(AISheetParts::label(QStringLiteral("What Changed & Why").toUpper(), 11, QFont::DemiBold,
                                              true, card));
    QLabel* headline = AISheetParts::selectableText(result.headline, 14, QFont::DemiBold, false, card);
    headline->setObjectName("explainHeadline");
    cardColumn->addWidget(headline);
    QLabel* summary = AISheetParts::selectableText(result.summary, 12.5, QFont::Normal, true, card);
    summary->setObjectName("explainSummary");
    cardColumn->addWidget(summary);
    column->addWidget(card);

    // Without this test an empty list would leave a heading with nothing under it.
    if (!result.affectedAreas.isEmpty()) {
        QVBoxLayout* areas = section(QStringLiteral("Affected Modules"), content, column);
        auto* chips = new QHBoxLayout;
        chips->setSpacing(6);
        for (const QString& area : result.affectedAreas) {
            auto* chip = new CapsuleBadge(DesignFonts::monospaced(11, QFont::Medium), QMarginsF(8, 3, 8, 3), content);
            chip->setObjectName("areaChip");
            chip->setBadge(area, cobalt);
            chips->addWidget(chip);
        }
        // Keeps the chips together at the left instead of spreading them over the row.
        chips->addStretch();
        areas->addLayout(chips);
    }
    if (!result.keyChanges.isEmpty()) {
        QVBoxLayout* changes = section(QStringLiteral("Key Changes"), content, column);
        for (const QString& change : result.keyChanges) {
            QWidget* line = symbolLine(QStringLiteral("checkmark.circle.fill"),
                                       [](const QPalette&) { return KelvoTheme::aquamarine(); }, change, 12.5, false,
                                       content);
            line->setObjectName("keyChange");
            changes->addWidget(line);
        }
    }
    if (!result.riskNotes.isEmpty()) {
        // One role colors both the box, at 7 percent opacity, and the warning symbols. The box's
        // function captures it by value because it is used after this method has returned.
        const auto orange = [](const QPalette& palette) {
            return StandardColors::color(StandardColors::Name::orange, palette);
        };
        auto* box = new RoundedPanel(
            8, [orange](const QPalette& palette) { return KelvoTheme::withOpacity(orange(palette), 0.07); }, transparent,
            content);
        box->setObjectName("riskBox");
        auto* boxColumn = new QVBoxLayout(box);
        boxColumn->setContentsMargins(12, 12, 12, 12);
        // The box is the parent and its own column the target, so heading and notes lie inside the
        // tinted panel, unlike the two sections above, which sit directly in the content.
        QVBoxLayout* risks = section(QStringLiteral("Review Focus & Risks"), box, boxColumn);
        for (const QString& note : result.riskNotes) {
            QWidget* line = symbolLine(QStringLiteral("exclamationmark.triangle.fill"), orange, note, 12, true, box);
            line->setObjectName("riskNote");
            risks->addWidget(line);
        }
        column->addWidget(box);
    }
    // Takes the spare height, so a short explanation stays at the top of the page.
    column->addStretch();

    QScrollArea* scroll = AISheetParts::scrollArea(content, m_resultPage);
    scroll->setObjectName("explainScroll");
    scroll->setBackgroundRole(QPalette::Base);
    // Remembered so that the next call can delete it before adding its own.
    m_resultScroll = scroll;
    m_resultPage->layout()->addWidget(scroll);
}

void AIExplainSheet::copyMarkdown() {
    const auto& result = m_store.aiExplainResult();
    // The button is hidden without a result, but the slot checks for itself and then leaves the
    // clipboard untouched and shows no toast.
    if (!result) return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    // The Markdown is made from the result in the store at the moment of the click.
    clipboard->setText(explanationMarkdown(*result));
    m_store.showToast(QStringLiteral("Copied Markdown explanation"), QStringLiteral("doc.on.doc"));
}
