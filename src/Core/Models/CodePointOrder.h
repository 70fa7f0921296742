#pragma once

#include <QString>
#include <QStringView>

// Names ordered by their Unicode code points after canonical composition: byte order for ASCII, so
// upper-case letters come before lower-case ones ("Release" < "feature" < "hotfix"). QString's own order
// compares UTF-16 units, which puts characters beyond U+FFFF before U+E000…U+FFFF.
namespace CodePointOrder {

// The key that orders `name`; compare keys with operator<. Build it once per name when sorting many.
QList<uint> sortKey(QStringView name);
bool less(QStringView a, QStringView b);

}
