#pragma once

class QAbstractItemModel;
class QListView;
class QWidget;

// A painted row list inside a scrolling form: it never scrolls itself but grows to show every row, so the
// form around it scrolls as one. Rows are `rowHeight` high with `spacing` between them.
QListView* fittedRowList(const char* objectName, QAbstractItemModel& model, int rowHeight, int spacing,
                         QWidget* parent);
