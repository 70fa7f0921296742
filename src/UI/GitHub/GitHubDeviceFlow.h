#pragma once

#include "Core/Models/GitHubModels.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QThreadPool>

#include <chrono>
#include <functional>

class WorkspaceStore;

// One browser sign-in: asks GitHub for a code, copies it and opens the verification page, then polls
// until the person has confirmed, GitHub refuses, or the code has expired, and completes the sign-in
// through the store. It belongs to the store, not to the pane that started it, so closing the pane does
// not stop it; it deletes itself when it ends.
//
// The wait between polls is GitHub's interval, at least 5 seconds, 5 more after each "slow_down". The
// waits go through `Clock`, so tests run the loop without waiting.
class GitHubDeviceFlow final : public QObject {
    Q_OBJECT
public:
    // Calls the function once `wait` has passed, on the main thread.
    using Clock = std::function<void(std::chrono::milliseconds wait, std::function<void()> then)>;
    static Clock timerClock();

    GitHubDeviceFlow(WorkspaceStore& store, QString clientID, Clock clock);
    ~GitHubDeviceFlow() override;
    void start();

signals:
    void codeReceived(const GitHubDeviceCodeResponse& codes);
    // A token arrived: the code is no longer needed while the sign-in completes.
    void authorized();
    // The run is over, whichever way.
    void ended();

private:
    void scheduleNextPoll();
    void poll();
    void fail(const QString& message);

    WorkspaceStore& m_store;
    QString m_clientID;
    Clock m_clock;
    GitHubDeviceCodeResponse m_codes{};
    std::chrono::milliseconds m_wait{};
    std::chrono::milliseconds m_waited{};
    QThreadPool m_pool;
};
