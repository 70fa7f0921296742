#pragma once

#include <QString>
#include <QStringView>

// Texts cut by user-perceived characters (grapheme clusters), so that an accented letter, an emoji or a
// character outside the Basic Multilingual Plane is never split.
namespace GraphemeText {

// The first `count` user-perceived characters of `text`; the whole text when it has fewer.
QString leading(QStringView text, qsizetype count);

// How many user-perceived characters `text` holds: a combined emoji or a letter with its accents is one.
qsizetype count(QStringView text);

}
