#pragma once

class QAbstractItemModel;
class QListView;
class QWidget;

// A list whose delegate paints each row with its own buttons: no frame, no selection, no sideways
// scrolling, and the pointer tracked so rows can show it hovering.
QListView* paintedRowList(const char* objectName, QAbstractItemModel& model, QWidget* parent);
