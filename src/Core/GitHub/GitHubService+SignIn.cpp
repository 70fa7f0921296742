/*
 * Obtains an access token in one of two ways: GitHub's device flow, or the token the gh
 * command-line tool already holds. In the device flow startDeviceFlow() runs first, and its device
 * code is then passed to pollDeviceFlowOnce(). Each poll is a single request; waiting between
 * polls and repeating them is up to the caller, guided by the returned state. Nothing here stores
 * the token. The calls block the thread they run on.
 */
#include "Core/GitHub/GitHubService.h"

#include "Core/GitHub/GitHubError.h"
#include "Core/GitHub/GitHubHttp.h"
#include "Core/GitHub/GitHubJsonFields.h"
#include "Core/GitHub/GitHubRecordDecoding.h"
#include "Core/Models/StrictUTF8.h"

#include <QFileInfo>
#include <QProcess>

namespace {

// Both device-flow requests go to the web host as a form, and send nothing else: no token exists yet.
GitHubHttp::Response postForm(const QUrl& webRoot, const QString& path, const QByteArray& form) {
    QUrl url = webRoot;
    // Replaces any path the web root had instead of adding to it.
    url.setPath(path);
    const GitHubHttp::Request request{.method = "POST",
                                      .url = url,
                                      .headers = {{"Accept", "application/json"},
                                                  {"Content-Type", "application/x-www-form-urlencoded"}},
                                      .body = form,
                                      .timeout = std::chrono::seconds(60)};
    const GitHubHttp::Response response = GitHubHttp::perform(request);
    GitHubHttp::validate(response);
    return response;
}

// Encoding keeps "&", "=" and "+" inside a value from being read as form syntax: "a+b" is sent as
// "a%2Bb".
QByteArray formValue(const QString& value) { return QUrl::toPercentEncoding(value); }

}  // namespace

GitHubDeviceCodeResponse GitHubService::startDeviceFlow(const QString& clientID) const {
    const QByteArray form = "client_id=" + formValue(clientID) + "&scope=repo%20read:user";
    const auto response = postForm(m_endpoints.webRoot, QStringLiteral("/login/device/code"), form);
    return GitHubRecordDecoding::deviceCodeResponse(GitHubJsonFields::objectDocument(response.body));
}

GitHubDevicePoll GitHubService::pollDeviceFlowOnce(const QString& clientID, const QString& deviceCode) const {
    const QByteArray form = "client_id=" + formValue(clientID) + "&device_code=" + formValue(deviceCode) +
                            "&grant_type=urn:ietf:params:oauth:grant-type:device_code";
    const auto response = postForm(m_endpoints.webRoot, QStringLiteral("/login/oauth/access_token"), form);
    const QJsonObject payload = GitHubJsonFields::objectDocument(response.body);
    // The outcome is read from the body after validate() has accepted the response, because GitHub
    // reports a waiting sign-in as an error member rather than by the HTTP status.
    const auto accessToken = GitHubJsonFields::optionalString(payload, "access_token");
    const auto error = GitHubJsonFields::optionalString(payload, "error");
    // A token wins over an error in the same answer.
    if (accessToken && !accessToken->isEmpty()) return {GitHubDevicePoll::State::authorized, *accessToken};
    // An answer with neither token nor error also counts as pending, so the caller keeps polling.
    if (!error || *error == u"authorization_pending") return {GitHubDevicePoll::State::pending, {}};
    // Kept apart from pending so that the caller can lengthen its interval.
    if (*error == u"slow_down") return {GitHubDevicePoll::State::slowDown, {}};
    // Any other error ends the flow. The status 400 is supplied here, not taken from the response.
    throw GitHubError::httpError(400, *error);
}

// The order is the preference. These are fixed paths, so PATH is not consulted.
QStringList GitHubService::ghCandidatePaths() {
    return {QStringLiteral("/opt/homebrew/bin/gh"), QStringLiteral("/usr/local/bin/gh"), QStringLiteral("/usr/bin/gh")};
}

std::optional<QString> GitHubService::importTokenFromGHCLI(const QStringList& candidates,
                                                           std::chrono::milliseconds timeout) {
    QString program;
    // Only the first usable program is tried; if it later fails, the remaining candidates are not.
    for (const QString& candidate : candidates) {
        const QFileInfo info(candidate);
        if (info.isFile() && info.isExecutable()) {
            program = candidate;
            break;
        }
    }
    if (program.isEmpty()) return std::nullopt;

    QProcess process;
    process.setProgram(program);
    process.setArguments({QStringLiteral("auth"), QStringLiteral("token")});
    // With no input to read, the tool cannot sit waiting for an answer to a prompt.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted()) return std::nullopt;
    // The timeout covers the run after the start; waitForStarted() above has its own default
    // limit.
    if (!process.waitForFinished(int(timeout.count()))) {
        process.kill();
        // Waits for the killed process to end before its QProcess is destroyed.
        process.waitForFinished();
        return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) return std::nullopt;
    const auto text = strictUTF8(process.readAllStandardOutput());
    if (!text) return std::nullopt;
    // Removes the line break the tool prints after the token; blank output counts as no token.
    const QString token = text->trimmed();
    return token.isEmpty() ? std::nullopt : std::optional<QString>(token);
}
