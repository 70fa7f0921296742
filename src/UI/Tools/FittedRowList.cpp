#include "UI/Tools/FittedRowList.h"

#include "UI/RefSheets/PaintedRowList.h"

#include <QAbstractItemModel>
#include <QListView>

QListView* fittedRowList(const char* objectName, QAbstractItemModel& model, int rowHeight, int spacing,
                         QWidget* parent) {
    QListView* list = paintedRowList(objectName, model, parent);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setSpacing(spacing / 2);
    list->setUniformItemSizes(true);
    list->viewport()->setAutoFillBackground(false);
    list->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    const auto fit = [list, &model, rowHeight, spacing] {
        const int rows = model.rowCount();
        list->setFixedHeight(rows == 0 ? 0 : rows * (rowHeight + spacing));
    };
    QObject::connect(&model, &QAbstractItemModel::modelReset, list, fit);
    fit();
    return list;
}
