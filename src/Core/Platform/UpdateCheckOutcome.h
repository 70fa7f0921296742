#pragma once

#include <QString>

// How one request for an update check ended, for the alerts that report it.
struct UpdateCheckOutcome {
    enum class Kind {
        notConfigured,    // the build names no update feed: nothing was checked
        upToDate,         // the feed's newest version is not later than this one
        updateAvailable,  // the feed announces a later version
        failed,           // the feed could not be read
    };

    Kind kind = Kind::upToDate;
    bool userInitiated = true;   // false for the automatic checks, which report only an available update
    QString newestVersion{};     // upToDate, updateAvailable: the newest version the feed announces
    QString errorDescription{};  // failed

    bool operator==(const UpdateCheckOutcome&) const = default;
};
