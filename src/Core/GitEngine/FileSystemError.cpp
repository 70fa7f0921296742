#include "Core/GitEngine/FileSystemError.h"

FileSystemError::FileSystemError(QString path, QString message)
    : m_path(std::move(path)), m_message(std::move(message)), m_what(m_message.toUtf8()) {}
