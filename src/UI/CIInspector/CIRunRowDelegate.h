#pragma once

#include "Core/Models/AnalyticsCIModels.h"
#include "UI/RefSheets/RecordListModel.h"

#include <QStyledItemDelegate>

// Paints one run row: its status symbol, its name (12 points, medium, one line) over the first seven
// characters of its commit (10.5 points monospaced, secondary).
class CIRunRowDelegate final : public QStyledItemDelegate {
public:
    CIRunRowDelegate(const RecordListModel<CIPipelineRunInfo>& model, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const RecordListModel<CIPipelineRunInfo>& m_model;
};
