#pragma once

#include "UI/DiffViewer/PreviewWork.h"

#include <QBuffer>

// A file's bytes fed to a decoder for as long as its preview is wanted. Once the work is stopped every read
// fails, so the decoder gives up at its next read instead of decoding a picture nobody waits for.
class StoppableBuffer final : public QBuffer {
public:
    StoppableBuffer(const QByteArray& bytes, PreviewWorkStop stop);

protected:
    qint64 readData(char* data, qint64 maxSize) override;

private:
    PreviewWorkStop m_stop;
};
