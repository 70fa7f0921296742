/*
 * Runs one GitHub device sign-in: it requests a code, then polls until GitHub authorizes it, a
 * request fails or the code expires. Requests run on the object's own thread pool, and their
 * results come back through whenFinished, where the next step is chosen. scheduleNextPoll and poll
 * call each other in turn, with m_wait as the current pause and m_waited as the sum of the pauses.
 * Each way out emits ended and then calls deleteLater, so an object serves for a single run.
 */
#include "UI/GitHub/GitHubDeviceFlow.h"

#include "Core/GitHub/GitHubError.h"
#include "Core/State/BackgroundWork.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/GitHub/GitHubLinks.h"
#include "UI/Support/WhenFinished.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QThreadPool>
#include <QTimer>

using namespace std::chrono_literals;

namespace {

constexpr std::chrono::milliseconds shortestWait = 5s;
constexpr std::chrono::milliseconds slowDownStep = 5s;
const QString failureSymbol = QStringLiteral("exclamationmark.triangle.fill");

}  // namespace

GitHubDeviceFlow::Clock GitHubDeviceFlow::timerClock() {
    return [](std::chrono::milliseconds wait, std::function<void()> then) {
        // A precise timer is used because Qt's default coarse timers may fire up to 5% early,
        // which would shorten the pause between polls.
        QTimer::singleShot(wait, Qt::PreciseTimer, std::move(then));
    };
}

GitHubDeviceFlow::GitHubDeviceFlow(WorkspaceStore& store, QString clientID, Clock clock)
    : QObject(&store), m_store(store), m_clientID(std::move(clientID)), m_clock(std::move(clock)) {}

void GitHubDeviceFlow::start() {
    // The service is copied here and captured by value together with the client id, so the worker
    // does not read the store or this object.
    const GitHubService service = m_store.githubService();
    whenFinished<GitHubError>(
        this, runInBackground(m_pool, [service, clientID = m_clientID] { return service.startDeviceFlow(clientID); }),
        [this](const GitHubDeviceCodeResponse& codes) {
            m_codes = codes;
            // The interval from GitHub counts only above the lower bound: 1 second becomes 5,
            // while 8 seconds stays 8.
            m_wait = std::max(shortestWait, std::chrono::milliseconds(std::chrono::seconds(codes.interval)));
            emit codeReceived(codes);
            QGuiApplication::clipboard()->setText(codes.userCode);
            // The page to open comes from GitHub's reply: only GitHub's own https page opens.
            const QUrl page(codes.verificationURI, QUrl::StrictMode);
            const QUrl webRoot = m_store.githubService().endpoints().webRoot;
            // If the page does not match, only the opening is skipped; the code has already been
            // announced and copied, and polling goes on.
            if (page.scheme() == u"https" && page.host().compare(webRoot.host(), Qt::CaseInsensitive) == 0)
                openGitHubLink(m_store, page);
            scheduleNextPoll();
        },
        [this](const GitHubError& error) { fail(error.errorDescription()); });
}

void GitHubDeviceFlow::scheduleNextPoll() {
    // The coming pause is added before it is waited out, so the run fails as soon as the next poll
    // would fall after expiry. With a pause of 5 seconds, a lifetime of 12 and m_waited at 0,
    // polls are set for 5 and 10; the third sum, 15, ends the run.
    m_waited += m_wait;
    if (m_waited > std::chrono::seconds(m_codes.expiresIn)) {
        fail(QStringLiteral("The GitHub sign-in code expired before the sign-in was confirmed. Start the browser login again."));
        return;
    }
    // The clock cannot cancel a callback, so the callback checks whether the run still exists.
    m_clock(m_wait, [self = QPointer(this)] {
        if (self) self->poll();
    });
}

void GitHubDeviceFlow::poll() {
    const GitHubService service = m_store.githubService();
    whenFinished<GitHubError>(
        this,
        runInBackground(m_pool,
                        [service, clientID = m_clientID, deviceCode = m_codes.deviceCode] {
                            return service.pollDeviceFlowOnce(clientID, deviceCode);
                        }),
        [this](const GitHubDevicePoll& answer) {
            switch (answer.state) {
            case GitHubDevicePoll::State::authorized:
                emit authorized();
                // The sign-in may end after the store (and this run with it) is gone.
                whenFinished(this, m_store.completeGitHubSignIn(answer.accessToken), [this] {
                    emit ended();
                    deleteLater();
                });
                return;
            case GitHubDevicePoll::State::slowDown:
                // The longer pause stays for the rest of the run and grows with each such answer:
                // 5 seconds, then 10, then 15.
                m_wait += slowDownStep;
                break;
            case GitHubDevicePoll::State::pending:
                break;
            }
            scheduleNextPoll();
        },
        [this](const GitHubError& error) { fail(error.errorDescription()); });
}

GitHubDeviceFlow::~GitHubDeviceFlow() {
    // A request still running reports to this run: it must end while the run stands.
    m_pool.waitForDone();
}

// The final step for a failed request or an expired code. Listeners hear ended while the object
// still exists, since deleteLater waits for the event loop; callers must not schedule another poll
// afterwards.
void GitHubDeviceFlow::fail(const QString& message) {
    m_store.showToast(message, failureSymbol, /*isError*/ true);
    emit ended();
    deleteLater();
}
