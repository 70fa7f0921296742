/*
 * Returns the build's version, number and feed macros as QStrings; QStringLiteral requires each to
 * expand to a string literal.
 */
#include "Core/Platform/BuildInfo.h"

#include "KelvoBuildConfig.h"

namespace BuildInfo {

QString shortVersion() {
    return QStringLiteral(KELVO_SHORT_VERSION);
}

QString buildNumber() {
    return QStringLiteral(KELVO_BUILD_NUMBER);
}

QString updateFeedEntry() {
    return QStringLiteral(KELVO_UPDATE_FEED_URL);
}

} // namespace BuildInfo
