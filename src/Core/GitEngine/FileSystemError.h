#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// The failure of a file operation the repository actor makes itself, without git (removing an untracked
// file, writing an ignore file): the path it concerns and a text for people.
class FileSystemError final : public std::exception {
public:
    FileSystemError(QString path, QString message);

    const QString& path() const { return m_path; }
    QString errorDescription() const { return m_message; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_path;
    QString m_message;
    QByteArray m_what;
};
