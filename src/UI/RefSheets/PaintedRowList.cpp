/*
 * Sets up a list view for rows painted by a delegate, which the caller installs; the view does not
 * own the model, so the caller must keep it alive.
 */
#include "UI/RefSheets/PaintedRowList.h"

#include <QListView>

QListView* paintedRowList(const char* objectName, QAbstractItemModel& model, QWidget* parent) {
    auto* list = new QListView(parent);
    list->setObjectName(QString::fromLatin1(objectName));
    list->setModel(&model);
    list->setMouseTracking(true);
    list->setFrameShape(QFrame::NoFrame);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return list;
}
