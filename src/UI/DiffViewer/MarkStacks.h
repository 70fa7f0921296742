#pragma once

#include <QString>
#include <QStringView>

// Text drawn from a repository's files keeps only the first few combining marks stacked on each character.
// Real scripts stack a few; every mark past those is drawn over the ones before it and over the line above,
// so nothing legible is lost, but thousands on one character take seconds to shape and to paint.
namespace MarkStacks {

constexpr int drawnMarks = 8;

// `text` with at most `drawnMarks` combining marks on each character.
QString bounded(QStringView text);

}  // namespace MarkStacks
