#pragma once

#include <QColor>
#include <QStringView>

class QPainter;
class QStyleOptionViewItem;

// The rows of the Git LFS sheet: a rounded row on the text background with a small symbol at its start.
namespace LFSRowPainting {

constexpr int horizontalPadding = 10;

// Paints the row and its symbol; answers where the row's text starts.
int paintRow(QPainter& painter, const QStyleOptionViewItem& option, QStringView symbolName, const QColor& tint);

}  // namespace LFSRowPainting
