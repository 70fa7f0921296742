#pragma once

#include <QString>

// What the build stamped into the application: the project version, the build number (cache setting
// KELVO_BUILD_NUMBER) and the address of the update feed (KELVO_UPDATE_FEED_URL, empty for builds that
// the system's package manager updates). The texts are given as the build set them, untrimmed.
namespace BuildInfo {

QString shortVersion();
QString buildNumber();
QString updateFeedEntry();

}
