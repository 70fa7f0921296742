#include "Core/FileWatcher/FSEventsMonitor.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QtGlobal>

#include <atomic>
#include <cerrno>
#include <optional>
#include <utility>
#include <vector>

#include <dirent.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A change whose path contains one of these, anywhere, is not worth a refresh: git's object store and
// reflogs only grow behind a ref change that is seen anyway, the index lock comes and goes around
// every index write, and the rest is folder-view and build litter.
constexpr const char* ignoredPathFragments[] = {
    "/.git/objects/", "/.git/logs/", "/.git/index.lock", "/.DS_Store", "/DerivedData/", "/.derivedData/", "/.build/",
};

bool isIgnoredPath(const QByteArray& path) {
    for (const char* fragment : ignoredPathFragments)
        if (path.contains(fragment)) return true;
    return false;
}

// Every path below a folder whose own path (with a trailing "/") holds a fragment holds it too, so
// such a folder needs no watch at all (this spares the 256 folders of the object store).
bool isIgnoredFolder(const QByteArray& folder) { return isIgnoredPath(folder + '/'); }

// Content, metadata, names coming and going. Opening and reading are left out, so walking the tree
// to add watches causes no events of its own.
constexpr uint32_t watchMask = IN_CREATE | IN_DELETE | IN_MODIFY | IN_ATTRIB | IN_MOVED_FROM | IN_MOVED_TO |
                               IN_ONLYDIR | IN_DONT_FOLLOW | IN_EXCL_UNLINK;

bool isDirectory(const QByteArray& parent, const dirent* entry) {
    if (entry->d_type == DT_DIR) return true;
    if (entry->d_type != DT_UNKNOWN) return false;
    struct stat status;
    return ::lstat((parent + '/' + entry->d_name).constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

} // namespace

class FSEventsMonitor::Session {
public:
    Session(QByteArray root, std::chrono::milliseconds debounceInterval, std::function<void()> onChange, int inotify,
            int wake)
        : m_root(std::move(root)), m_debounceInterval(debounceInterval), m_onChange(std::move(onChange)),
          m_inotify(inotify), m_wake(wake) {}
    ~Session() {
        ::close(m_inotify);
        ::close(m_wake);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    void requestStop() {
        m_stopping = true;
        const uint64_t one = 1;
        while (::write(m_wake, &one, sizeof one) < 0 && errno == EINTR) {}
    }

    void run() {
        watchTree(m_root);
        using Clock = std::chrono::steady_clock;
        std::optional<Clock::time_point> callbackDue;
        while (!m_stopping) {
            int timeout = -1;
            if (callbackDue) {
                const auto remaining = std::chrono::ceil<std::chrono::milliseconds>(*callbackDue - Clock::now());
                timeout = int(std::max<std::chrono::milliseconds::rep>(remaining.count(), 0));
            }
            pollfd watched[] = {{m_inotify, POLLIN, 0}, {m_wake, POLLIN, 0}};
            if (::poll(watched, 2, timeout) < 0 && errno != EINTR) return;
            if (m_stopping) return;
            if ((watched[0].revents & POLLIN) && readEvents()) callbackDue = Clock::now() + m_debounceInterval;
            if (callbackDue && Clock::now() >= *callbackDue) {
                callbackDue.reset();
                m_onChange();
            }
        }
    }

private:
    // Reads every queued event; true when one of them is a change that counts.
    bool readEvents() {
        alignas(inotify_event) char buffer[64 * 1024];
        bool relevant = false;
        while (true) {
            const ssize_t length = ::read(m_inotify, buffer, sizeof buffer);
            if (length < 0 && errno == EINTR) continue;
            if (length <= 0) return relevant;
            for (ssize_t offset = 0; offset < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
                offset += ssize_t(sizeof(inotify_event) + event->len);
                if (handleEvent(*event)) relevant = true;
            }
        }
    }

    bool handleEvent(const inotify_event& event) {
        if (event.mask & IN_Q_OVERFLOW) {
            // Events were lost, folders created meanwhile among them: count it as a change and look
            // the tree over again for folders that have no watch yet.
            watchTree(m_root);
            return true;
        }
        if (event.mask & IN_IGNORED) {
            m_folders.remove(event.wd);
            return false;
        }
        const auto folder = m_folders.constFind(event.wd);
        if (folder == m_folders.cend()) return false;
        QByteArray path = *folder;
        if (event.len > 0) path += '/' + QByteArray(event.name);

        if (event.mask & IN_ISDIR) {
            if (event.mask & (IN_CREATE | IN_MOVED_TO)) watchTree(path);
            else if (event.mask & IN_MOVED_FROM) forgetTree(path);
        }
        return !isIgnoredPath(path);
    }

    // Watches `top` and every folder below it that is not ignored; symbolic links are not followed.
    void watchTree(const QByteArray& top) {
        std::vector<QByteArray> pending{top};
        while (!pending.empty()) {
            const QByteArray folder = std::move(pending.back());
            pending.pop_back();
            if (isIgnoredFolder(folder)) continue;
            const int wd = ::inotify_add_watch(m_inotify, folder.constData(), watchMask);
            if (wd < 0) {
                if (errno != ENOSPC) continue;  // gone meanwhile, or not readable
                reportWatchLimit();
                return;  // every further watch would fail the same way
            }
            m_folders.insert(wd, folder);
            DIR* directory = ::opendir(folder.constData());
            if (!directory) continue;
            while (const dirent* entry = ::readdir(directory)) {
                const QByteArrayView name(entry->d_name);
                if (name == "." || name == "..") continue;
                if (isDirectory(folder, entry)) pending.push_back(folder + '/' + name.toByteArray());
            }
            ::closedir(directory);
        }
    }

    // A folder moved away takes its watches with it; when it reappears elsewhere in the tree it is
    // watched anew under its new path.
    void forgetTree(const QByteArray& top) {
        const QByteArray below = top + '/';
        for (auto folder = m_folders.begin(); folder != m_folders.end();) {
            if (*folder == top || folder->startsWith(below)) {
                ::inotify_rm_watch(m_inotify, folder.key());
                folder = m_folders.erase(folder);
            } else {
                ++folder;
            }
        }
    }

    void reportWatchLimit() {
        if (m_reportedWatchLimit) return;
        m_reportedWatchLimit = true;
        qWarning("Folder watcher: the system's limit of inotify watches is reached; changes in some folders "
                 "below %s are not noticed (raise fs.inotify.max_user_watches to watch them all)",
                 m_root.constData());
    }

    const QByteArray m_root;
    const std::chrono::milliseconds m_debounceInterval;
    const std::function<void()> m_onChange;
    const int m_inotify;
    const int m_wake;
    std::atomic<bool> m_stopping = false;
    QHash<int, QByteArray> m_folders;  // watch descriptor → folder path
    bool m_reportedWatchLimit = false;
};

FSEventsMonitor::FSEventsMonitor(std::chrono::milliseconds debounceInterval, std::function<void()> onChange)
    : m_debounceInterval(debounceInterval), m_onChange(std::move(onChange)) {}

FSEventsMonitor::~FSEventsMonitor() { stop(); }

void FSEventsMonitor::start(const QString& folder) {
    stop();
    const int inotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (inotify < 0) {
        qWarning("Folder watcher: cannot watch %s: %s", qUtf8Printable(folder), qUtf8Printable(qt_error_string(errno)));
        return;
    }
    const int wake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wake < 0) {
        ::close(inotify);
        return;
    }
    auto session = std::make_shared<Session>(QFile::encodeName(QDir::cleanPath(QDir(folder).absolutePath())),
                                             m_debounceInterval, m_onChange, inotify, wake);
    // The thread starts under the lock: a callback that stops the monitor at once waits until the thread
    // it runs on has been stored, and then finds it.
    const std::lock_guard lock(m_watchMutex);
    m_session = session;
    m_thread = std::thread([session] { session->run(); });
}

void FSEventsMonitor::stop() {
    std::shared_ptr<Session> session;
    std::thread thread;
    {
        // Taken out under the lock, waited for outside it: a callback that stops the monitor while the
        // owner waits here must not wait for the lock in turn.
        const std::lock_guard lock(m_watchMutex);
        session = std::exchange(m_session, nullptr);
        thread = std::exchange(m_thread, std::thread());
    }
    if (!session) return;
    session->requestStop();
    if (!thread.joinable()) return;
    // From inside the callback the thread cannot wait for itself; it ends on its own once the callback
    // returns, and holds its session until then.
    if (thread.get_id() == std::this_thread::get_id()) thread.detach();
    else thread.join();
}
