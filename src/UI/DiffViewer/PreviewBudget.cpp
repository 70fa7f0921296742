#include "UI/DiffViewer/PreviewBudget.h"

#include <QBuffer>
#include <QImageReader>

namespace PreviewBudget {

std::optional<qint64> pixelsInHeader(const QByteArray& bytes, const QByteArray& format) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    const QSize size = reader.size();
    if (!size.isValid()) return std::nullopt;
    return qint64(size.width()) * size.height();
}

}  // namespace PreviewBudget
