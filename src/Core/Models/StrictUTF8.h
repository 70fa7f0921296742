#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// What a decoded text does with a byte order mark at its start: a reader of the text's content drops it;
// a text that is edited and written back keeps it, so the file keeps its mark.
enum class ByteOrderMark { drop, keep };

// The text `bytes` hold as UTF-8; none when they are not valid UTF-8 (a sequence cut off at the end
// included), so bytes from outside are never shown or kept with replacement characters in them.
std::optional<QString> strictUTF8(const QByteArray& bytes, ByteOrderMark mark = ByteOrderMark::drop);
