/*
 * Shortens a commit id by walking its grapheme boundaries instead of counting code units.
 */
#include "Core/Models/ShortCommitID.h"

#include <QTextBoundaryFinder>

QString shortCommitID(const QString& sha) {
    constexpr int length = 7;
    if (sha.size() <= length) return sha;  // no more code units than characters wanted
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, sha);
    qsizetype end = 0;
    for (int counted = 0; counted < length && end != -1; ++counted) end = characters.toNextBoundary();
    // The walk gives -1 when fewer than seven characters exist: four surrogate pairs are eight
    // units, yet stay whole.
    return end == -1 ? sha : sha.left(end);
}
