#pragma once

#include "Core/Models/AnalyticsCIModels.h"
#include "UI/RefSheets/RecordListModel.h"

#include <QStyledItemDelegate>

// Paints one job row: its status symbol, its name (12 points, semibold) and its duration in whole seconds
// ("95s"), then one coral line per failed step, indented. Rows grow with their failed steps.
class CIJobRowDelegate final : public QStyledItemDelegate {
public:
    CIJobRowDelegate(const RecordListModel<CIJobInfo>& model, QObject* parent);

    // The steps a row lists: those whose conclusion, lower-cased, is "failure".
    static QList<CIJobStepInfo> failedSteps(const CIJobInfo& job);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const RecordListModel<CIJobInfo>& m_model;
};
