#pragma once

#include <QStringView>

// The brand's constants, shown by the About window and used by the update check as its default feed.
namespace KelvoBrandInfo {

inline constexpr QStringView appName = u"KelvoGit";
inline constexpr QStringView releaseChannel = u"Beta";
inline constexpr QStringView websiteURLString = u"https://kelvogit.app";
// The feed a build falls back on when it names none of its own.
inline constexpr QStringView appcastFeedURLString = u"https://updates.kelvogit.app/kelvogit/appcast.xml";
inline constexpr QStringView copyright = u"© 2025 KelvoGit. All rights reserved.";

}
