#pragma once

class QLayout;
class QWidget;

// Puts `replacement` in `layout` where `current` was, and sets `current` to it. The old view is hidden at
// once and deleted on a later turn of the event loop, since the change that replaces it may have come from
// one of its own signals.
void replaceEmbeddedView(QLayout* layout, QWidget*& current, QWidget* replacement);
