#include "Core/GitEngine/RegularFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes the descriptor on every way out.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : m_descriptor(descriptor) {}
    ~Descriptor() {
        if (m_descriptor >= 0) ::close(m_descriptor);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_descriptor; }

private:
    int m_descriptor;
};

}  // namespace

std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxBytes) {
    return readBoundedRegularFile(path, maxBytes).bytes;
}

RegularFileRead readBoundedRegularFile(const QString& path, qint64 maxBytes) {
    // Not following a link and not waiting for a pipe's writer: the type is checked on what was opened.
    const Descriptor file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0) return {};
    struct stat status {};
    if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 0) return {};
    if (status.st_size > maxBytes) return {.bytes = std::nullopt, .isTooLarge = true};

    QByteArray content;
    content.resize(qsizetype(status.st_size));
    qsizetype filled = 0;
    // The file may shrink while it is read; it is never read past the size it had.
    while (filled < content.size()) {
        const ssize_t count = ::read(file.get(), content.data() + filled, size_t(content.size() - filled));
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return {};
        if (count == 0) break;
        filled += count;
    }
    content.truncate(filled);
    return {.bytes = std::move(content)};
}
