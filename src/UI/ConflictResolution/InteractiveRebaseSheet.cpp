/*
 * Builds a window-modal dialog around an editable plan and keeps its controls in step with that
 * plan and with the store. Entries arrive through syncEntries and are then edited in m_entries,
 * either by the quick actions or by the canvas; showPlan derives the subtitle, visible page,
 * footer and button states from the result. Starting passes the edited list to the store and holds
 * the dialog open until the run finishes. Code here that changes m_entries must relayout the
 * canvas as well as call showPlan, because showPlan does not touch the rows.
 */
#include "UI/ConflictResolution/InteractiveRebaseSheet.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/Models/ShortCommitID.h"
#include "Core/Platform/StandardColors.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/ConflictResolution/InteractiveRebasePlanRules.h"
#include "UI/ConflictResolution/RebasePlanCanvas.h"
#include "UI/DesignSystem/CompactButton.h"
#include "UI/DesignSystem/ContentUnavailableView.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/PaintedGround.h"
#include "UI/DesignSystem/PlainLabels.h"
#include "UI/DesignSystem/ProgressSpinner.h"
#include "UI/DesignSystem/ProminentButton.h"
#include "UI/DesignSystem/ScreenFit.h"
#include "UI/DesignSystem/SymbolPixmap.h"
#include "UI/DesignSystem/TextContrast.h"
#include "UI/Sheets/SheetStyle.h"
#include "UI/Support/WhenFinished.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// How long the planner waits for the plan before it says there is nothing to rebase.
constexpr int planWaitMilliseconds = 350;

QColor purple() { return StandardColors::color(StandardColors::Name::purple); }

// The header's tile: the rebase symbol on a purple rounded square.
QLabel* headerTile(QWidget* parent) {
    auto* tile = new QLabel(parent);
    const qreal ratio = parent->devicePixelRatioF();
    // The pixmap is allocated in device pixels, 72 by 72 at a ratio of 2, and then told its ratio,
    // so the painting below can use logical coordinates from 0 to 36.
    QPixmap pixmap(QSize(36, 36) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(KelvoTheme::withOpacity(purple(), 0.16));
    painter.drawRoundedRect(QRectF(0, 0, 36, 36), 10, 10);
    // The target rectangle is in logical units, but a pixmap's source rectangle is in its own
    // device pixels, hence 16 * ratio: 32 at a ratio of 2. Without the factor a quarter of the
    // symbol would be stretched over the tile.
    painter.drawPixmap(QRectF(10, 10, 16, 16), symbolPixmap(u"arrow.triangle.swap", QSizeF(16, 16), purple(), ratio),
                       QRectF(0, 0, 16 * ratio, 16 * ratio));
    // Painting has to end before the label takes its copy of the pixmap.
    painter.end();
    tile->setPixmap(pixmap);
    tile->setFixedSize(36, 36);
    return tile;
}

// The quick-actions bar paints its tint itself rather than through its palette, so its labels keep the
// sheet's own window colour to work out a readable text colour against, and the tint follows the appearance.
class QuickActionsBar final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), KelvoTheme::withOpacity(palette().color(QPalette::AlternateBase), 0.45));
    }
};

}  // namespace

InteractiveRebaseSheet::InteractiveRebaseSheet(WorkspaceStore& store, const Commit& baseCommit, QWidget* parent)
    : QDialog(parent), m_store(store), m_baseCommit(baseCommit) {
    setObjectName(QStringLiteral("interactiveRebaseSheet"));
    setWindowTitle(QStringLiteral("Interactive Rebase"));
    setWindowModality(Qt::WindowModal);
    ScreenFit::fixedSize(*this, QSize(720, 560));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(18, 14, 18, 14);
    header->setSpacing(12);
    header->addWidget(headerTile(this));
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* title = new QLabel(QStringLiteral("Visual Interactive Rebase"), this);
    title->setFont(DesignFonts::system(15, QFont::DemiBold));
    m_subtitle = SheetStyle::secondaryLabel({}, 12, this);
    m_subtitle->setObjectName(QStringLiteral("rebaseSubtitleLabel"));
    // The subtitle contains the base commit's subject. Plain text keeps a subject that looks like
    // markup from being rendered as rich text.
    m_subtitle->setTextFormat(Qt::PlainText);
    titles->addWidget(title);
    titles->addWidget(m_subtitle);
    header->addLayout(titles, 1);
    column->addLayout(header);
    column->addWidget(horizontalDivider(this));

    auto* quickActions = new QuickActionsBar(this);
    auto* quickRow = new QHBoxLayout(quickActions);
    quickRow->setContentsMargins(18, 8, 18, 8);
    quickRow->setSpacing(10);
    quickRow->addWidget(SheetStyle::secondaryLabel(
        QStringLiteral("Oldest commit at top (execution order) \u00B7 Drag rows to reorder"), 12, quickActions));
    quickRow->addStretch();
    m_squashAll = new CompactButton(QStringLiteral("Squash All into First"), CompactButton::Look::bordered,
                                    CompactButton::Size::small, quickActions);
    m_squashAll->setObjectName(QStringLiteral("squashAllButton"));
    m_reset = new CompactButton(QStringLiteral("Reset"), CompactButton::Look::bordered, CompactButton::Size::small, quickActions);
    m_reset->setObjectName(QStringLiteral("resetPlanButton"));
    quickRow->addWidget(m_squashAll);
    quickRow->addWidget(m_reset);
    column->addWidget(quickActions);
    column->addWidget(horizontalDivider(this));

    m_content = new QStackedLayout;
    auto* scrollArea = new QScrollArea(this);
    scrollArea->setObjectName(QStringLiteral("rebasePlanScrollArea"));
    scrollArea->setFrameShape(QFrame::NoFrame);
    // The scroll area sets the canvas to the viewport's width and respects its minimum height,
    // which relayout sets from the rows. That is what makes a long plan scroll vertically while
    // its rows follow the width.
    scrollArea->setWidgetResizable(true);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The canvas works on this same list through a reference, not on a copy. Edits made in the
    // rows are therefore already in m_entries when planChanged arrives.
    m_canvas = new RebasePlanCanvas(m_entries);
    scrollArea->setWidget(m_canvas);
    m_planArea = scrollArea;
    const QString shortBase = shortCommitID(baseCommit.sha);
    m_empty = new ContentUnavailableView(
        QStringLiteral("No Linear Commits to Rebase"), QStringLiteral("arrow.triangle.swap"),
        QStringLiteral("There are no commits between %1 and HEAD. Select an ancestor commit of your current branch in History.")
            .arg(shortBase),
        this);
    m_empty->setObjectName(QStringLiteral("noCommitsView"));
    m_loading = new QWidget(this);
    m_loading->setObjectName(QStringLiteral("rebaseLoadingView"));
    auto* loadingColumn = new QVBoxLayout(m_loading);
    loadingColumn->addStretch();
    loadingColumn->addWidget(new ProgressSpinner(18, m_loading), 0, Qt::AlignHCenter);
    loadingColumn->addWidget(SheetStyle::secondaryLabel(QStringLiteral("Loading commits since %1\u2026").arg(shortBase), 12, m_loading),
                             0, Qt::AlignHCenter);
    loadingColumn->addStretch();
    // The three pages share one place in the column; showPlan picks which one is visible.
    m_content->addWidget(m_planArea);
    m_content->addWidget(m_empty);
    m_content->addWidget(m_loading);
    column->addLayout(m_content, 1);
    column->addWidget(horizontalDivider(this));

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(18, 12, 18, 12);
    m_footerSymbol = new QLabel(this);
    m_footerText = new QLabel(this);
    m_footerText->setObjectName(QStringLiteral("rebaseFooterLabel"));
    m_footerText->setTextFormat(Qt::PlainText);
    m_footerText->setFont(DesignFonts::system(11.5));
    footer->addWidget(m_footerSymbol);
    footer->addWidget(m_footerText);
    footer->addStretch();
    m_cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    // Without auto-default, Cancel does not take over as the default button when it gains focus,
    // so Return stays with Start.
    m_cancelButton->setAutoDefault(false);
    m_startButton = new ProminentButton(QStringLiteral("Start Interactive Rebase"), this);
    m_startButton->setObjectName(QStringLiteral("startRebaseButton"));
    m_startButton->setDefault(true);
    footer->addWidget(m_cancelButton);
    footer->addWidget(m_startButton);
    column->addLayout(footer);

    connect(m_squashAll, &QPushButton::clicked, this, [this] {
        // The edit changes actions and the first message, which decide which rows have an editor
        // and how tall they are, so the canvas must lay out again before the footer is refreshed.
        InteractiveRebasePlanRules::squashAllIntoFirst(m_entries);
        m_canvas->relayout();
        showPlan();
    });
    connect(m_reset, &QPushButton::clicked, this, [this] {
        // Nothing here writes plan edits back to the store before Start, so its list still serves
        // as the starting point to return to.
        m_entries = m_store.interactiveRebaseEntries();
        m_canvas->relayout();
        showPlan();
    });
    // The canvas lays itself out before or without this signal as its edit requires, so showPlan
    // alone is enough here.
    connect(m_canvas, &RebasePlanCanvas::planChanged, this, &InteractiveRebaseSheet::showPlan);
    connect(m_cancelButton, &QPushButton::clicked, this, &InteractiveRebaseSheet::cancel);
    connect(m_startButton, &QPushButton::clicked, this, &InteractiveRebaseSheet::start);
    connect(&m_store, &WorkspaceStore::interactiveRebaseEntriesChanged, this, &InteractiveRebaseSheet::syncEntries);
    connect(&m_store, &WorkspaceStore::isRunningGitOperationChanged, this, &InteractiveRebaseSheet::showPlan);
    // The store may already hold a plan when the sheet opens, in which case no change signal would
    // announce it.
    syncEntries();
}

void InteractiveRebaseSheet::syncEntries() {
    // A non-empty list from the store replaces the working copy, including edits made to it. An
    // empty list does not clear the copy; it matters only while a base commit is set, when it
    // starts the wait for a plan.
    if (!m_store.interactiveRebaseEntries().isEmpty()) {
        m_entries = m_store.interactiveRebaseEntries();
        m_hasSynced = true;
        m_canvas->relayout();
    } else if (m_store.interactiveRebaseBaseCommit()) {
        // An empty list may mean that the commits are still loading, so the empty page is held
        // back for 350 ms. If entries arrive in that time the callback returns early. With the
        // sheet as context object, the callback does not run once the sheet is destroyed.
        QTimer::singleShot(planWaitMilliseconds, this, [this] {
            if (!m_entries.isEmpty()) return;
            m_hasSynced = true;
            showPlan();
        });
    }
    showPlan();
}

void InteractiveRebaseSheet::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // The label's palette set in showPlan belongs to the child widget, so setting it does not send
    // this dialog another palette change and start a loop.
    if (event->type() == QEvent::PaletteChange) showPlan();
}

void InteractiveRebaseSheet::showPlan() {
    // The short id and the subject are filled in by one two-argument call. Chained single calls
    // would search the inserted text again, so a subject containing something like "%3" could be
    // mistaken for a placeholder.
    m_subtitle->setText(QStringLiteral("Replaying %1 commit(s) onto %2 \u2014 \u201C%3\u201D")
                            .arg(m_entries.size())
                            .arg(shortCommitID(m_baseCommit.sha), m_baseCommit.subject));
    m_squashAll->setEnabled(m_entries.size() >= 2);
    m_reset->setEnabled(!m_entries.isEmpty());
    // Entries win over the other pages. Without them, m_hasSynced separates "still waiting"
    // (loading page) from "waited and found nothing" (empty page).
    m_content->setCurrentWidget(!m_entries.isEmpty() ? m_planArea : (m_hasSynced ? static_cast<QWidget*>(m_empty) : m_loading));

    const auto warning = InteractiveRebasePlanRules::validationWarning(m_entries);
    // The colour is worked out against the ground painted behind the label, and the warning symbol
    // reuses it so that text and symbol match.
    const QColor color = TextContrast::readable(
        warning ? StandardColors::color(StandardColors::Name::orange, palette()) : SheetStyle::primary(palette(), 0.6),
        paintedGround(*m_footerText));
    m_footerText->setText(warning ? *warning : InteractiveRebasePlanRules::summary(m_entries));
    QPalette colors = m_footerText->palette();
    colors.setColor(QPalette::WindowText, color);
    m_footerText->setPalette(colors);
    m_footerSymbol->setPixmap(warning ? symbolPixmap(u"exclamationmark.triangle.fill", QSizeF(13, 13), color, devicePixelRatioF())
                                      : QPixmap());
    m_footerSymbol->setVisible(warning.has_value());
    // This covers a git operation reported by the store, whether or not this sheet began it, while
    // m_isRebasing below covers only this sheet's own run. An operation from elsewhere thus blocks
    // Start but leaves Cancel usable.
    const bool busy = m_store.isRunningGitOperation();
    m_startButton->setEnabled(InteractiveRebasePlanRules::canStart(m_entries, busy));
    m_startButton->setText(busy ? QStringLiteral("Rebasing\u2026") : QStringLiteral("Start Interactive Rebase"));
    // Closing the planner mid-run would let another one open while this rebase still ends.
    m_cancelButton->setEnabled(!m_isRebasing);
}

void InteractiveRebaseSheet::start() {
    // The check is repeated against the current plan and store state, so starting does not depend
    // on the button's enabled state being up to date.
    if (!InteractiveRebasePlanRules::canStart(m_entries, m_store.isRunningGitOperation())) return;
    // The flag is set before the store is called, so a showPlan triggered by the store's running
    // signal already sees it and keeps Cancel disabled.
    m_isRebasing = true;
    showPlan();
    // The callback receives no result, so the sheet closes without looking at how the rebase
    // ended.
    whenFinished(this, m_store.runInteractiveRebase(m_baseCommit.sha, m_entries), [this] {
        m_isRebasing = false;
        accept();
    });
}

void InteractiveRebaseSheet::reject() {
    if (!m_isRebasing) QDialog::reject();
}

void InteractiveRebaseSheet::cancel() {
    // Cancel is disabled during this sheet's run, so the button does not clear the base commit
    // under a running rebase.
    m_store.setInteractiveRebaseBaseCommit(std::nullopt);
    reject();
}
