/*
 * Shows the store's active transfer on one of two pages, a placeholder when there is none and a
 * detail page otherwise. The widgets are built once and left without content; showTransfer then
 * fills them from the store at the start, on each activeTransferOperationChanged and when the
 * palette changes. The status tile and its symbol get their colours from functions that read the
 * store themselves, while the badge carries fixed colours in a style sheet. No copy of the
 * transfer is kept here, so copying the output also reads the store at the moment of the click.
 */
#include "UI/RefSheets/GitTransferOutputSheet.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/ContentUnavailableView.h"
#include "UI/DesignSystem/DesignButton.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/PlainLabels.h"
#include "UI/DesignSystem/ProgressSpinner.h"
#include "UI/RefSheets/TransferLineClass.h"
#include "UI/RefSheets/TintedPanel.h"
#include "UI/RefSheets/TransferLogView.h"
#include "UI/Sheets/ElidedLabel.h"
#include "UI/Sheets/SheetStyle.h"
#include "UI/Sheets/SymbolView.h"
#include "UI/Support/ClipboardCopy.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <cmath>

using Status = GitTransferOperationState::Status;

namespace {

// The switch has no default, so a compiler can warn when a status is added without a label. The
// return after it covers values outside the enumeration.
QString statusLabel(Status status) {
    switch (status) {
    case Status::running: return QStringLiteral("Running");
    case Status::succeeded: return QStringLiteral("Succeeded");
    case Status::failed: return QStringLiteral("Failed");
    }
    return {};
}

// Running follows the palette's accent, while the two finished states have colours that do not
// depend on the palette.
QColor statusColor(Status status, const QPalette& palette) {
    switch (status) {
    case Status::running: return StandardColors::accent(palette);
    case Status::succeeded: return KelvoTheme::aquamarine();
    case Status::failed: return KelvoTheme::coralSignal();
    }
    return StandardColors::accent(palette);
}

} // namespace

GitTransferOutputSheet::GitTransferOutputSheet(WorkspaceStore& store, QWidget* parent)
    : QDialog(parent), m_store(store) {
    setObjectName("gitTransferOutputSheet");
    setWindowTitle(QStringLiteral("Transfer Output"));
    m_pages = new QStackedLayout;
    SheetStyle::installEdgeToEdgeColumn(*this, QSize(680, 420))->addLayout(m_pages);
    m_emptyView = new ContentUnavailableView(QStringLiteral("No Active Operation"), QStringLiteral("checkmark.circle"),
                                             QString(), this);
    m_emptyView->setObjectName("noActiveOperation");
    m_pages->addWidget(m_emptyView);
    // The page must be built before showTransfer runs, since showTransfer uses the widgets created
    // there without checking them.
    m_transferPage = buildTransferPage();
    m_pages->addWidget(m_transferPage);

    connect(&m_store, &WorkspaceStore::activeTransferOperationChanged, this, &GitTransferOutputSheet::showTransfer);
    showTransfer();
}

// Creates the detail page from top to bottom: header, progress row, log and buttons. It sets the
// members that showTransfer later fills, and leaves titles, colours and visibility that depend on
// the transfer to that method.
QWidget* GitTransferOutputSheet::buildTransferPage() {
    auto* page = new QWidget(this);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new TintedPanel(
        0, [](const QPalette& palette) { return KelvoTheme::withOpacity(palette.color(QPalette::Button), 0.65); }, page);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 16, 16, 16);
    headerRow->setSpacing(10);
    m_statusTile = new TintedPanel(
        9,
        [this](const QPalette& palette) {
            // The transfer is read on each call rather than captured, so a repaint picks up a new
            // status. Without a transfer the running colour is used, as the tile exists even while
            // the placeholder page shows.
            const auto transfer = m_store.activeTransferOperation();
            return KelvoTheme::withOpacity(statusColor(transfer ? transfer->status : Status::running, palette), 0.16);
        },
        header);
    m_statusTile->setObjectName("statusTile");
    m_statusTile->setFixedSize(34, 34);
    auto* tileLayout = new QStackedLayout(m_statusTile);
    m_spinner = new ProgressSpinner(16, m_statusTile);
    // A stacked layout stretches its page over the whole tile. The holder takes that size, so the
    // spinner can keep its own and sit in the centre; the symbol below gets a holder for the same
    // reason.
    auto* spinnerHolder = new QWidget(m_statusTile);
    auto* spinnerLayout = new QHBoxLayout(spinnerHolder);
    spinnerLayout->setContentsMargins(0, 0, 0, 0);
    spinnerLayout->addWidget(m_spinner, 0, Qt::AlignCenter);
    // The order of adding fixes the page numbers showTransfer uses: 0 for the spinner, 1 for the
    // symbol.
    tileLayout->addWidget(spinnerHolder);
    m_statusSymbol = new SymbolView(QStringLiteral("checkmark.circle.fill"), 16, [this](const QPalette& palette) {
        const auto transfer = m_store.activeTransferOperation();
        return statusColor(transfer ? transfer->status : Status::running, palette);
    }, m_statusTile);
    m_statusSymbol->setObjectName("statusSymbol");
    auto* symbolHolder = new QWidget(m_statusTile);
    auto* symbolLayout = new QHBoxLayout(symbolHolder);
    symbolLayout->setContentsMargins(0, 0, 0, 0);
    symbolLayout->addWidget(m_statusSymbol, 0, Qt::AlignCenter);
    tileLayout->addWidget(symbolHolder);
    headerRow->addWidget(m_statusTile);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    // The title and the command carry remote and branch names and URLs of any length: each takes one line,
    // shortened with "…" to the room the header has, and the whole text shows as its tooltip.
    m_title = new ElidedLabel(Qt::ElideRight, header);
    m_title->setObjectName("transferTitle");
    m_title->setFont(DesignFonts::system(14.5, QFont::DemiBold));
    m_title->setAsksForWholeText(true);
    titleRow->addWidget(m_title);
    m_statusBadge = plainTextLabel(QString(), DesignFonts::system(10.5, QFont::DemiBold), "statusBadge", header);
    titleRow->addWidget(m_statusBadge);
    titleRow->addStretch();
    texts->addLayout(titleRow);
    m_commandSummary = new ElidedLabel(Qt::ElideRight, header);
    m_commandSummary->setObjectName("commandSummary");
    m_commandSummary->setFont(DesignFonts::monospaced(11.5));
    SheetStyle::showAsSecondaryText(*m_commandSummary);
    texts->addWidget(m_commandSummary);
    // The texts take the header's spare width, which sets how much of a long title or command fits
    // before it is shortened.
    headerRow->addLayout(texts, 1);
    column->addWidget(header);
    column->addWidget(horizontalDivider(page));

    // The row holds its own divider, so hiding it removes the line as well and leaves no double
    // line above the log.
    m_progressRow = new QWidget(page);
    m_progressRow->setObjectName("progressRow");
    auto* progressColumn = new QVBoxLayout(m_progressRow);
    progressColumn->setContentsMargins(0, 0, 0, 0);
    progressColumn->setSpacing(0);
    auto* progressLine = new QHBoxLayout;
    progressLine->setContentsMargins(16, 8, 16, 8);
    progressLine->setSpacing(10);
    m_progressBar = new QProgressBar(m_progressRow);
    m_progressBar->setObjectName("progressBar");
    m_progressBar->setTextVisible(false);
    m_progressBar->setFixedHeight(6);
    progressLine->addWidget(m_progressBar, 1);
    m_percentLabel = plainTextLabel(QString(), DesignFonts::monospaced(11, QFont::DemiBold), "percentLabel", m_progressRow);
    SheetStyle::showAsSecondaryText(*m_percentLabel);
    progressLine->addWidget(m_percentLabel);
    progressColumn->addLayout(progressLine);
    progressColumn->addWidget(horizontalDivider(m_progressRow));
    column->addWidget(m_progressRow);

    m_log = new TransferLogView(page);
    column->addWidget(m_log, 1);
    column->addWidget(horizontalDivider(page));

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(16, 10, 16, 10);
    buttons->setSpacing(10);
    auto* copyButton = new DesignButton(QStringLiteral("Copy Output"), DesignButton::Kind::bordered, page);
    copyButton->setObjectName("copyOutputButton");
    copyButton->setSymbol(QStringLiteral("doc.on.doc"));
    // None of the three buttons is auto-default, so Enter does not copy, clear or close by
    // accident.
    copyButton->setAutoDefault(false);
    connect(copyButton, &QPushButton::clicked, this, &GitTransferOutputSheet::copyOutput);
    buttons->addWidget(copyButton);
    buttons->addStretch();
    m_clearErrorButton = new QPushButton(QStringLiteral("Clear Error Banner"), page);
    m_clearErrorButton->setObjectName("clearErrorBannerButton");
    m_clearErrorButton->setAutoDefault(false);
    connect(m_clearErrorButton, &QPushButton::clicked, this, &GitTransferOutputSheet::clearErrorBanner);
    buttons->addWidget(m_clearErrorButton);
    auto* closeButton = new DesignButton(QStringLiteral("Close"), DesignButton::Kind::prominent, page);
    closeButton->setObjectName("closeButton");
    closeButton->setAutoDefault(false);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(closeButton);
    column->addLayout(buttons);
    return page;
}

// Brings the whole page in line with the store's transfer. It sets each changing part anew on
// every call, so it does not depend on what was shown before and can be repeated freely.
void GitTransferOutputSheet::showTransfer() {
    const auto& transfer = m_store.activeTransferOperation();
    // Without a transfer there is nothing to read below. The detail page keeps its old content,
    // hidden, until the next transfer overwrites it.
    if (!transfer) {
        m_pages->setCurrentWidget(m_emptyView);
        return;
    }
    m_pages->setCurrentWidget(m_transferPage);
    m_title->setFullText(transfer->title);
    m_commandSummary->setFullText(transfer->commandSummary);

    const QColor color = statusColor(transfer->status, palette());
    const QColor badgeFill = KelvoTheme::withOpacity(color, 0.14);
    m_statusBadge->setText(statusLabel(transfer->status));
    // The colours are written into the style sheet as text, so they stay as they are until this
    // runs again. HexArgb keeps the alpha; the default format would drop it and turn the 0.14 tint
    // into a solid fill.
    m_statusBadge->setStyleSheet(
        QStringLiteral("QLabel { color: %1; background: %2; border-radius: 8px; padding: 2px 7px; }")
            .arg(ForegroundStyle::signal(color, palette(), badgeFill).name(QColor::HexArgb), badgeFill.name(QColor::HexArgb)));
    // The cast relies on buildTransferPage giving the tile a QStackedLayout. With any other layout
    // it would be undefined behaviour.
    auto* tileLayout = static_cast<QStackedLayout*>(m_statusTile->layout());
    tileLayout->setCurrentIndex(transfer->status == Status::running ? 0 : 1);
    // A running transfer also gets the check mark here, but it stays unseen because the spinner's
    // page is in front.
    m_statusSymbol->setSymbolName(transfer->status == Status::failed ? QStringLiteral("exclamationmark.triangle.fill")
                                                                     : QStringLiteral("checkmark.circle.fill"));
    // The tile's colour comes from a function of the status, and no property of the tile has
    // changed, so a repaint is requested explicitly.
    m_statusTile->update();

    m_progressRow->setVisible(transfer->status == Status::running);
    if (transfer->progressFraction) {
        // QProgressBar counts in whole numbers, so the fraction is spread over 1000 steps for
        // finer movement than percents. A fraction of 0.4237 becomes 423.7 and is rounded to 424.
        m_progressBar->setRange(0, 1000);
        m_progressBar->setValue(int(std::lround(*transfer->progressFraction * 1000)));
        m_percentLabel->setText(transferPercentText(*transfer->progressFraction));
        m_percentLabel->show();
    } else {
        // A range from 0 to 0 makes QProgressBar show a busy indicator instead of a value, for a
        // transfer whose progress is unknown. The percent label is hidden with it, as there is no
        // number to show.
        m_progressBar->setRange(0, 0);
        m_percentLabel->hide();
    }
    // Clearing is offered after a failure only; a running or successful transfer leaves just
    // copying and closing.
    m_clearErrorButton->setVisible(transfer->status == Status::failed);
    m_log->setLines(transfer->logLines);
}

void GitTransferOutputSheet::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // The badge is styled with the status colour, which follows the appearance.
    if (event->type() == QEvent::PaletteChange) showTransfer();
}

// Joins the log lines with line feeds, without one after the last. During a running transfer this
// copies the lines logged so far, and without a transfer the text is empty.
void GitTransferOutputSheet::copyOutput() {
    const auto& transfer = m_store.activeTransferOperation();
    copyToClipboard(m_store, transfer ? transfer->logLines.join(QLatin1Char('\n')) : QString(),
                    QStringLiteral("Copied operation output"), QStringLiteral("doc.on.doc"));
}

// Dismisses the transfer in the store before closing. The Close button only calls reject, so the
// failed transfer stays in the store and its output can be opened again.
void GitTransferOutputSheet::clearErrorBanner() {
    m_store.dismissTransferOperation();
    reject();
}
