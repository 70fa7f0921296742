/*
 * Prepares a list view for custom painting and input; with tracking on, moves arrive without a
 * held button, so handlers must check for one.
 */
#include "UI/Repositories/PaintedListSetup.h"

#include <QListView>

void setUpPaintedList(QListView& list) {
    list.setFrameShape(QFrame::NoFrame);
    list.setSelectionMode(QAbstractItemView::NoSelection);
    list.setFocusPolicy(Qt::NoFocus);
    list.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list.setMouseTracking(true);
    list.viewport()->setAutoFillBackground(false);
}
