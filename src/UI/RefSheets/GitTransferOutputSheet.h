#pragma once

#include <QDialog>

class ContentUnavailableView;
class DesignButton;
class ElidedLabel;
class ProgressSpinner;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedLayout;
class SymbolView;
class TintedPanel;
class TransferLogView;
class WorkspaceStore;

// The running or last remote transfer in full: title, command, status, progress and every kept output
// line coloured by its class. Follows the store's transfer from moment to moment, whichever repository it
// belongs to. Copies the output, clears a failed transfer, or closes; closing never stops a transfer.
class GitTransferOutputSheet final : public QDialog {
public:
    explicit GitTransferOutputSheet(WorkspaceStore& store, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    QWidget* buildTransferPage();
    void showTransfer();
    void copyOutput();
    void clearErrorBanner();

    WorkspaceStore& m_store;
    QStackedLayout* m_pages;
    ContentUnavailableView* m_emptyView;
    QWidget* m_transferPage;
    TintedPanel* m_statusTile;
    ProgressSpinner* m_spinner;
    SymbolView* m_statusSymbol;
    ElidedLabel* m_title;
    QLabel* m_statusBadge;
    ElidedLabel* m_commandSummary;
    QWidget* m_progressRow;
    QProgressBar* m_progressBar;
    QLabel* m_percentLabel;
    TransferLogView* m_log;
    QPushButton* m_clearErrorButton;
};
