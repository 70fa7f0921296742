#include "Core/GitEngine/GitDirectoryFiles.h"

#include "Core/GitEngine/RegularFile.h"

#include <QStringDecoder>

namespace GitDirectoryFiles {

std::optional<QString> readUTF8Text(const QString& path) {
    // Far above a "gitdir:" line or the log of a long bisect session, and a bound on what a stray file costs.
    constexpr qint64 maxBytes = 4 * 1024 * 1024;
    const std::optional<QByteArray> bytes = readRegularFile(path, maxBytes);
    if (!bytes) return std::nullopt;
    // Stateless, so a sequence cut off at the end is an error too; a byte-order mark stays part of the text.
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(*bytes);
    if (decoder.hasError()) return std::nullopt;
    return text;
}

}  // namespace GitDirectoryFiles
