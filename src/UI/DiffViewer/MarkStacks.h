#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// Text drawn from a repository's files keeps only the first few combining marks stacked on each character.
// Real scripts stack a few; every mark past those is drawn over the ones before it and over the line above,
// so nothing legible is lost, but thousands on one character take seconds to shape and to paint.
namespace MarkStacks {

constexpr int drawnMarks = 8;

// The start of a text, at most `drawnMarks` marks on each character, and which of its marks were left out.
struct BoundedStart {
    struct Run {
        qsizetype start = 0;
        qsizetype length = 0;
    };
    QString text;
    QList<Run> leftOut;  // runs of the original text, in order

    // Where the unit at `position` of the original text falls in `text` (a left-out unit: where its run was).
    qsizetype keptPosition(qsizetype position) const;
};

// `text` with at most `drawnMarks` combining marks on each character.
QString bounded(QStringView text);

// The same, ending once `keep` units are kept: a row reads only what it can show.
BoundedStart boundedStart(QStringView text, qsizetype keep);

}  // namespace MarkStacks
