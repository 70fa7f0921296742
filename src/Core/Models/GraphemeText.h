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

// The most UTF-16 units `count` user-perceived characters are taken to hold. A character of any script,
// with the marks stacked on it, or an emoji sequence (a family with skin tones takes 19), holds fewer than
// 32; a text of more units than this for its count (thousands of marks on one letter) is taken to have
// more characters than the count, so that its length alone can tell.
constexpr qsizetype mostUnits(qsizetype count) { return count * 32; }
// Whether `text` has more than `count` user-perceived characters, by `mostUnits`: none of a longer text is
// read, and at most `mostUnits(count)` units of any other, however long a limit's text is.
bool hasMoreCharactersThan(QStringView text, qsizetype count);

// The UTF-16 offset where each user-perceived character of `text` begins, followed by the text's length.
QList<int> characterStarts(QStringView text);
// Whether `text` is ASCII without carriage returns, so that every offset is a character boundary.
bool isPlainAscii(QStringView text);

}
