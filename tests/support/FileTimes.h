#pragma once

#include <QDateTime>
#include <QFile>
#include <QString>

#include <stdexcept>

// Dates the file at `path` as last modified at `time`, as git's stat data will read it; throws when the
// file cannot be dated, so a broken fixture fails loudly.
inline void setModificationTime(const QString& path, const QDateTime& time) {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) || !file.setFileTime(time, QFileDevice::FileModificationTime))
        throw std::runtime_error("cannot date " + path.toStdString());
}
