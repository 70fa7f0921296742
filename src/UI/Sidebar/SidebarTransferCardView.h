#pragma once

#include "Core/Models/TransferOperationState.h"
#include "UI/DesignSystem/PaintedGround.h"

#include <QWidget>

#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;
class QToolButton;
class WorkspaceStore;

// The card of the shown repository's running or last remote transfer, above the sidebar's footer: its
// status mark, title, percentage, progress bar and latest line, with "Output…" while it runs and
// "Details…" and a dismiss button when it failed. A click on a running or failed card opens the transfer
// output; a click on its buttons stays with the button. While the store has no transfer of the shown
// repository it keeps showing the last one, for the sidebar to take it away.
class SidebarTransferCardView final : public QWidget, public PaintsFill {
    Q_OBJECT
public:
    explicit SidebarTransferCardView(WorkspaceStore& store, QWidget* parent = nullptr);

    // The percentage of a progress fraction: the nearest whole number, halves away from zero, then "%".
    static QString percentText(double fraction);

    // Whether the store holds a transfer of the shown repository.
    bool hasTransfer() const { return shownTransfer().has_value(); }
    // Whether the card's transfer, gone from the store, had succeeded and went by itself once a succeeded
    // transfer's moment was over, rather than being dismissed: such a card eases out.
    bool successWentByItself() const;

    // The wash of the status colour its texts stand on.
    QColor paintedFill() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void follow();
    // The colours taken from the palette: again when the appearance changes.
    void refreshColors();
    std::optional<GitTransferOperationState> shownTransfer() const;
    QColor tint() const;

    WorkspaceStore& m_store;
    QWidget* m_statusMark;
    QLabel* m_title;
    QLabel* m_percent;
    QToolButton* m_dismiss;
    QProgressBar* m_progress;
    QLabel* m_phase;
    QPushButton* m_output;
    std::optional<GitTransferOperationState> m_transfer;
};
