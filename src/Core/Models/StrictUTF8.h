#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The text `bytes` hold as UTF-8; none when they are not valid UTF-8 (a sequence cut off at the end
// included), so bytes from outside are never shown or kept with replacement characters in them.
std::optional<QString> strictUTF8(const QByteArray& bytes);
