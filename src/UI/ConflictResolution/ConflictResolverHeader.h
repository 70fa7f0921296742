#pragma once

#include <QWidget>

#include "UI/DesignSystem/PaintedGround.h"

class CompactButton;
class ConflictResolverSession;
class QLabel;
class QPushButton;

// The resolver's top bar: the file and how far its resolution has come, the colour legend, and the
// sheet-wide controls (conflict navigation, resolving every block one way, the AI merge of all, the Base
// and Fold Context toggles) with the mode picker.
class ConflictResolverHeader final : public QWidget, public PaintsFill {
    Q_OBJECT
public:
    explicit ConflictResolverHeader(ConflictResolverSession& session, QWidget* parent = nullptr);

    QColor paintedFill() const override { return headerFill(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showState();
    bool isComplete() const;
    // The header's own background, laid over the sheet.
    QColor headerFill() const;

    ConflictResolverSession& m_session;
    QLabel* m_status;
    QWidget* m_baseLegend;
    QWidget* m_controls;
    QLabel* m_counter;
    CompactButton* m_bulkMenuButton;
    CompactButton* m_aiButton;
    CompactButton* m_baseToggle;
    CompactButton* m_foldToggle;
    QList<QPushButton*> m_modeButtons;
};
