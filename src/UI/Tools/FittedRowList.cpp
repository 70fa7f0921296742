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
    // The form's background shows between the rows. No style sheet: one would stop the palette of the
    // light or dark appearance from reaching the painted rows.
    list->viewport()->setAutoFillBackground(false);
    const auto fit = [list, &model, rowHeight, spacing] {
        const int rows = model.rowCount();
        list->setFixedHeight(rows == 0 ? 0 : rows * (rowHeight + spacing));
    };
    QObject::connect(&model, &QAbstractItemModel::modelReset, list, fit);
    fit();
    return list;
}
