/*
 * Keeps a list of hung-up child processes and takes each through a grace period, SIGKILL if
 * needed, and waitpid. hangUpAndReap signals a process and passes it to track, which lists it with
 * a deadline if it is still running and starts a timer. From the event loop, poll then reaps or
 * kills, and stops the timer once the list is empty. reapAllNow does the same work while blocking,
 * at quit or when there is no application object. The list and the timer have no lock.
 */
#include "Core/Platform/ChildReaper.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QList>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <sys/wait.h>

namespace {

using namespace std::chrono_literals;

constexpr auto gracePeriod = 300ms;
constexpr auto pollInterval = 20ms;

struct PendingChild {
    pid_t processID;
    QDeadlineTimer killDeadline;
    bool killed = false;
};

QList<PendingChild>& pendingChildren() {
    static QList<PendingChild> children;
    return children;
}

// Call this only for a child not yet reaped: until waitpid collects it, its process ID cannot pass
// to another process. The second signal reaches a child that leads no group of its own.
void kill(PendingChild& child) {
    ::kill(-child.processID, SIGKILL);
    ::kill(child.processID, SIGKILL);
    child.killed = true;
}

// True once the process is gone: reaped now, or no child of ours any more.
bool collect(pid_t processID, int options) {
    int status = 0;
    pid_t result = 0;
    do {
        result = ::waitpid(processID, &status, options);
    } while (result < 0 && errno == EINTR);
    return result == processID || (result < 0 && errno == ECHILD);
}

void poll();

QTimer* pollTimer() {
    static QPointer<QTimer> timer;
    // The application owns the timer, so the QPointer turns null with it and callers must expect a
    // null result.
    if (!timer && QCoreApplication::instance()) {
        timer = new QTimer(QCoreApplication::instance());
        timer->setInterval(pollInterval);
        QObject::connect(timer, &QTimer::timeout, timer, &poll);
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, timer,
                         &ChildReaper::reapAllNow);
        // Also covers an application destroyed without aboutToQuit; a second run finds the list
        // empty and returns at once.
        qAddPostRoutine(&ChildReaper::reapAllNow);
    }
    return timer;
}

void poll() {
    auto& children = pendingChildren();
    for (auto child = children.begin(); child != children.end();) {
        if (collect(child->processID, WNOHANG)) {
            child = children.erase(child);
            continue;
        }
        // A killed child stays listed until a later poll reaps it; the flag keeps it from being
        // signalled again.
        if (!child->killed && child->killDeadline.hasExpired()) kill(*child);
        ++child;
    }
    if (children.isEmpty()) {
        if (auto* timer = pollTimer()) timer->stop();
    }
}

void track(pid_t processID) {
    if (processID <= 0) return;
    if (collect(processID, WNOHANG)) return;
    pendingChildren().append({processID, QDeadlineTimer(gracePeriod)});
    if (auto* timer = pollTimer()) {
        if (!timer->isActive()) timer->start();
    } else {
        ChildReaper::reapAllNow();  // no event loop to wait in
    }
}

}  // namespace

namespace ChildReaper {

void hangUpAndReap(pid_t processID) {
    if (processID <= 0) return;
    ::kill(-processID, SIGHUP);
    ::kill(processID, SIGHUP);
    track(processID);
}

void reapAllNow() {
    auto& children = pendingChildren();
    // What is left of the grace period first, so a hung-up shell can still save its history.
    while (!children.isEmpty()) {
        children.removeIf([](const PendingChild& child) { return collect(child.processID, WNOHANG); });
        const bool graceOver = std::all_of(children.begin(), children.end(),
                                           [](const PendingChild& child) { return child.killDeadline.hasExpired(); });
        if (graceOver) break;
        QThread::msleep(5);
    }
    // SIGKILL cannot be caught, so waiting here without WNOHANG is expected to be short.
    for (auto& child : children) {
        kill(child);
        collect(child.processID, 0);
    }
    children.clear();
}

}  // namespace ChildReaper
