/*
 * Opens the bytes for reading at construction, then answers reads with an error, -1, once stopping
 * is requested.
 */
#include "UI/DiffViewer/StoppableBuffer.h"

StoppableBuffer::StoppableBuffer(const QByteArray& bytes, PreviewWorkStop stop) : m_stop(std::move(stop)) {
    setData(bytes);
    open(QIODevice::ReadOnly);
}

qint64 StoppableBuffer::readData(char* data, qint64 maxSize) {
    return m_stop.isRequested() ? -1 : QBuffer::readData(data, maxSize);
}
