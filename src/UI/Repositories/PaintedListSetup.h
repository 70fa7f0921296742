#pragma once

class QListView;

// The library's lists are painted lines that handle their own clicks: no frame, no selection or focus of
// Qt's own, smooth scrolling, no sideways scrolling, hover tracked, and the screen's background through.
void setUpPaintedList(QListView& list);
