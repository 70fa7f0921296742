#pragma once

#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// Watches one folder tree (the active repository's working folder) and calls `onChange` once a burst
// of relevant changes has been quiet for the debounce interval. Changes in git's object store and
// reflogs, the index lock, and build and folder-view litter do not count; everything else does, the
// index, HEAD and refs included.
//
// Linux: a recursive inotify watch on a thread of its own, where `onChange` also runs (an owner that
// touches the user interface hops to the main thread itself). Folders are watched as they appear and
// dropped as they go; a lost-events overflow counts as a change. When the system's limit of watches is
// reached, the monitor keeps what it could watch and says so once with qWarning. It subscribes to
// nothing that its own reading of folders causes, so it never wakes itself.
//
// start() and stop() belong to the owner's thread. stop() waits for a callback already running; a
// callback may itself stop or destroy the monitor, at any moment, the first callback after start()
// included.
class FSEventsMonitor {
public:
    FSEventsMonitor(std::chrono::milliseconds debounceInterval, std::function<void()> onChange);
    ~FSEventsMonitor();
    FSEventsMonitor(const FSEventsMonitor&) = delete;
    FSEventsMonitor& operator=(const FSEventsMonitor&) = delete;

    // Stops any current watch, then watches `folder` and everything below it.
    void start(const QString& folder);
    // Ends the watch and drops a pending callback; harmless when not watching.
    void stop();

private:
    class Session;

    std::chrono::milliseconds m_debounceInterval;
    std::function<void()> m_onChange;
    // The callback's thread may stop the monitor while the owner's thread starts or stops it.
    std::mutex m_watchMutex;
    std::shared_ptr<Session> m_session;  // guarded by m_watchMutex
    std::thread m_thread;                // guarded by m_watchMutex
};
