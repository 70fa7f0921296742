/*
 * Fetches the update feed over https and reports through checkFinished whether it announces a
 * newer version than this build. User requests and automatic checks meet in startCheck, which lets
 * one request run at a time, with m_reply as the marker; finishCheck clears the marker and turns
 * the reply into an outcome. Whether the build names a feed is settled once, at construction, and
 * without one no request is sent. The stored preference governs the automatic checks alone.
 */
#include "Core/Platform/KelvoUpdaterController.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSettings>
#include <QUrl>

#include "Core/Models/CredentialMasking.h"
#include "Core/Models/KelvoBrandInfo.h"
#include "Core/Platform/AppcastFeed.h"
#include "Core/Platform/BuildInfo.h"

namespace {

// Qt applies this to a transfer that stands still, not to its total time, so a slow feed that
// keeps delivering is not cut off.
constexpr int feedTimeoutMilliseconds = 30'000;
constexpr int maximumRedirects = 5;

// Absent means on, and so does a stored value that is not a Boolean. Linux keeps settings in INI files,
// where a Boolean comes back as the text "true" or "false".
bool storedAutomaticChecks() {
    const QSettings settings;
    const QString key = KelvoUpdaterController::autoCheckSettingKey.toString();
    if (!settings.contains(key)) return true;
    const QVariant value = settings.value(key);
    if (value.typeId() == QMetaType::Bool) return value.toBool();
    if (value.typeId() == QMetaType::QString) return value.toString() != u"false";
    return true;
}

// Descriptions can contain the feed address, so each one passes through maskURLCredentials before
// it reaches a listener.
UpdateCheckOutcome failure(bool userInitiated, const QString& description) {
    return {UpdateCheckOutcome::Kind::failed, userInitiated, {}, maskURLCredentials(description)};
}

} // namespace

KelvoUpdaterController::BuildSettings KelvoUpdaterController::BuildSettings::current() {
    return {BuildInfo::updateFeedEntry(), BuildInfo::shortVersion(), BuildInfo::buildNumber()};
}

KelvoUpdaterController& KelvoUpdaterController::shared() {
    // Never destroyed: it lives as long as the process, past the application object that its network
    // access would otherwise have to outlive.
    static KelvoUpdaterController* const instance = new KelvoUpdaterController(BuildSettings::current());
    return *instance;
}

// m_isConfigured reads m_build because the parameter has been moved from by then, so m_build must
// stay declared before it. A network access passed in is used without being reparented.
KelvoUpdaterController::KelvoUpdaterController(BuildSettings build, QNetworkAccessManager* network, QObject* parent)
    : QObject(parent),
      m_build(std::move(build)),
      m_network(network ? network : new QNetworkAccessManager(this)),
      m_isConfigured(!m_build.feedEntry.trimmed().isEmpty()),
      m_automaticallyChecksForUpdates(storedAutomaticChecks()) {
    m_automaticChecks.setInterval(automaticCheckInterval);
    connect(&m_automaticChecks, &QTimer::timeout, this, [this] { startCheck(/*userInitiated*/ false); });
    scheduleAutomaticChecks();
    if (m_automaticChecks.isActive()) {
        // The first automatic check runs once start-up is over, then one a day.
        QTimer::singleShot(0, this, [this] {
            // Asked again because the checks may have been switched off before the event loop got
            // here.
            if (m_automaticChecks.isActive()) startCheck(/*userInitiated*/ false);
        });
    }
}

KelvoUpdaterController::~KelvoUpdaterController() {
    if (m_reply) {
        // Must come before abort(), which emits finished at once and would run finishCheck on an
        // object being destroyed.
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

void KelvoUpdaterController::setAutomaticallyChecksForUpdates(bool enabled) {
    const bool changed = enabled != m_automaticallyChecksForUpdates;
    m_automaticallyChecksForUpdates = enabled;
    scheduleAutomaticChecks();
    // Written even when the value is unchanged, which turns an absent setting into an explicit
    // one.
    QSettings().setValue(autoCheckSettingKey.toString(), enabled);
    if (changed) emit automaticallyChecksForUpdatesChanged(enabled);
}

QString KelvoUpdaterController::currentVersionLabel() const {
    // Version 1.4.0, channel "Beta" and build 57 would read "1.4.0-beta (57)".
    return m_build.shortVersion + u'-' + KelvoBrandInfo::releaseChannel.toString().toLower() + QStringLiteral(" (")
           + m_build.buildNumber + u')';
}

QString KelvoUpdaterController::feedURLString() const {
    const QString entry = m_build.feedEntry.trimmed();
    // The fallback address does not enable checks: m_isConfigured looks at the build's entry
    // alone.
    return entry.isEmpty() ? KelvoBrandInfo::appcastFeedURLString.toString() : entry;
}

void KelvoUpdaterController::checkForUpdates() {
    if (!m_isConfigured) {
        emit checkFinished({UpdateCheckOutcome::Kind::notConfigured, /*userInitiated*/ true});
        return;
    }
    startCheck(/*userInitiated*/ true);
}

void KelvoUpdaterController::startCheck(bool userInitiated) {
    // A request made during a running check is dropped; the running one reports with its own
    // userInitiated value.
    if (m_reply) return;
    const QUrl feed(feedURLString(), QUrl::StrictMode);
    // The feed decides what the user is told to install, so it is read only over an authenticated channel.
    if (!feed.isValid() || feed.scheme() != u"https" || feed.host().isEmpty()) {
        emit checkFinished(failure(userInitiated, "The update feed must be an https address: " + feedURLString()));
        return;
    }

    QNetworkRequest request(feed);
    // Refuses a redirect from https to http, so the rule checked above also holds for the address
    // finally read.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(maximumRedirects);
    request.setTransferTimeout(feedTimeoutMilliseconds);
    QNetworkReply* reply = m_network->get(request);
    m_reply = reply;
    m_feedTooLarge = false;
    setCanCheckForUpdates(false);
    connect(reply, &QNetworkReply::downloadProgress, this, [this, reply](qint64 received, qint64) {
        if (received <= maximumFeedBytes) return;
        // Set before abort(), since finishCheck runs inside that call and reads the flag.
        m_feedTooLarge = true;
        reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, userInitiated] { finishCheck(reply, userInitiated); });
}

void KelvoUpdaterController::finishCheck(QNetworkReply* reply, bool userInitiated) {
    reply->deleteLater();
    // Cleared before any outcome is emitted, so a listener of checkFinished can start the next
    // check directly.
    m_reply = nullptr;
    setCanCheckForUpdates(true);

    // One byte beyond the limit is enough to recognise an oversized feed without reading the rest.
    const QByteArray feed = reply->read(maximumFeedBytes + 1);
    // Tested before the error, because our own abort() also leaves an error on the reply and would
    // hide the real reason.
    if (m_feedTooLarge || feed.size() > maximumFeedBytes) {
        emit checkFinished(failure(userInitiated, QStringLiteral("The update feed is larger than 2 MB.")));
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        emit checkFinished(failure(userInitiated, "The update feed could not be read: " + reply->errorString()));
        return;
    }
    const std::optional<QString> newest = AppcastFeed::newestVersion(feed);
    if (!newest) {
        emit checkFinished(failure(userInitiated, QStringLiteral("The update feed announces no version.")));
        return;
    }
    // A feed announcing the same version counts as up to date, as does any other that isNewer does
    // not accept.
    const auto kind = AppcastFeed::isNewer(*newest, m_build.shortVersion) ? UpdateCheckOutcome::Kind::updateAvailable
                                                                          : UpdateCheckOutcome::Kind::upToDate;
    emit checkFinished({kind, userInitiated, *newest, {}});
}

void KelvoUpdaterController::setCanCheckForUpdates(bool canCheck) {
    if (canCheck == m_canCheckForUpdates) return;
    m_canCheckForUpdates = canCheck;
    emit canCheckForUpdatesChanged(canCheck);
}

void KelvoUpdaterController::scheduleAutomaticChecks() {
    if (m_isConfigured && m_automaticallyChecksForUpdates) {
        // A running timer is left alone, so enabling the checks again does not push the next one
        // back. Switching them on later brings the first check after a full interval, not at once.
        if (!m_automaticChecks.isActive()) m_automaticChecks.start();
    } else {
        m_automaticChecks.stop();
    }
}
