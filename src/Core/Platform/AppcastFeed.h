#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>

// The update feed: an RSS 2.0 document ("appcast.xml") whose <item>s each announce one release. An item
// names its version in an element or an <enclosure> attribute with the local name "shortVersionString",
// else "version", in any namespace. Only versions are read: nothing a feed links to is ever fetched.
namespace AppcastFeed {

// The highest version the feed announces, as it is written there; nullopt for a feed that is not
// well-formed XML or announces no version. Never throws.
std::optional<QString> newestVersion(const QByteArray& xml);

// Whether `candidate` is a later release than `current`, comparing their numeric segments ("1.10" is
// after "1.9", "2.0" equals "2.0.0"); text after the numbers ("-beta") does not count. A candidate
// without a leading number is never newer.
bool isNewer(QStringView candidate, QStringView current);

}
