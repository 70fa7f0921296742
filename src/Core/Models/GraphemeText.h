#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// Texts cut by user-perceived characters (grapheme clusters), so that an accented letter, an emoji or a
// character outside the Basic Multilingual Plane is never split.
namespace GraphemeText {

// The first `count` user-perceived characters of `text`; the whole text when it has fewer.
QString leading(QStringView text, qsizetype count);

// The number of user-perceived characters of `text`.
qsizetype characterCount(QStringView text);
// The UTF-16 offset where each user-perceived character of `text` begins, followed by the text's length.
QList<int> characterStarts(QStringView text);
// Whether `text` is ASCII without carriage returns, so that every offset is a character boundary.
bool isPlainAscii(QStringView text);

}
