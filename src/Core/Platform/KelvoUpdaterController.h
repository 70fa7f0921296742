#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <chrono>

#include "Core/Platform/UpdateCheckOutcome.h"

class QNetworkAccessManager;
class QNetworkReply;

// The application's update check. Builds of this system are installed and updated by the system's package
// manager, so a check only tells whether a later version exists: it reads the update feed over https and
// compares versions, and never downloads, installs or runs anything. A build that names no feed is not
// configured; asking it to check reports exactly that (the menu item stays enabled and leads there).
// Outcomes go out through checkFinished; the UI's alerts show them. Main thread only.
class KelvoUpdaterController final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isConfigured READ isConfigured CONSTANT)
    Q_PROPERTY(bool canCheckForUpdates READ canCheckForUpdates NOTIFY canCheckForUpdatesChanged)
    Q_PROPERTY(bool automaticallyChecksForUpdates READ automaticallyChecksForUpdates
                   WRITE setAutomaticallyChecksForUpdates NOTIFY automaticallyChecksForUpdatesChanged)
public:
    // What a build says about itself: the shared instance reads BuildInfo, tests give their own.
    struct BuildSettings {
        QString feedEntry;     // the update feed's address; blank means the build is not configured
        QString shortVersion;
        QString buildNumber;

        static BuildSettings current();
    };

    static constexpr QStringView autoCheckSettingKey = u"kelvo.updates.autoCheck";
    static constexpr std::chrono::hours automaticCheckInterval{24};
    static constexpr qint64 maximumFeedBytes = 2 * 1024 * 1024;

    // The one instance of the application, created on first use (on the main thread, after the
    // application object) and kept until the process ends.
    static KelvoUpdaterController& shared();

    // `network` serves the checks (the controller makes its own when none is given and it must outlive the
    // controller).
    explicit KelvoUpdaterController(BuildSettings build, QNetworkAccessManager* network = nullptr,
                                    QObject* parent = nullptr);
    ~KelvoUpdaterController() override;

    bool isConfigured() const { return m_isConfigured; }
    // False while a check runs.
    bool canCheckForUpdates() const { return m_canCheckForUpdates; }
    bool automaticallyChecksForUpdates() const { return m_automaticallyChecksForUpdates; }
    // Stores the choice every time, also when it repeats the current one; tells observers only of a change.
    void setAutomaticallyChecksForUpdates(bool enabled);

    // "0.1.0-beta (1)": the version, the release channel in lower case, the build number.
    QString currentVersionLabel() const;
    // The build's feed address without surrounding white space, else the brand's default feed.
    QString feedURLString() const;

    // A check the user asked for: every outcome is reported. Does nothing while a check runs.
    void checkForUpdates();

signals:
    void canCheckForUpdatesChanged(bool canCheck);
    void automaticallyChecksForUpdatesChanged(bool enabled);
    void checkFinished(const UpdateCheckOutcome& outcome);

private:
    void startCheck(bool userInitiated);
    void finishCheck(QNetworkReply* reply, bool userInitiated);
    void setCanCheckForUpdates(bool canCheck);
    void scheduleAutomaticChecks();

    BuildSettings m_build;
    QNetworkAccessManager* m_network;
    bool m_isConfigured = false;
    bool m_canCheckForUpdates = true;
    bool m_automaticallyChecksForUpdates = true;
    QPointer<QNetworkReply> m_reply;
    bool m_feedTooLarge = false;   // the running check's feed passed maximumFeedBytes
    QTimer m_automaticChecks;
};
