/*
 * Decodes bytes as UTF-8 in one call and rejects the whole input on any error.
 */
#include "Core/Models/StrictUTF8.h"

#include <QStringDecoder>

std::optional<QString> strictUTF8(const QByteArray& bytes, ByteOrderMark mark) {
    QStringDecoder::Flags flags = QStringDecoder::Flag::Stateless;
    if (mark == ByteOrderMark::keep) flags |= QStringDecoder::Flag::ConvertInitialBom;
    QStringDecoder decoder(QStringDecoder::Utf8, flags);
    // decode() converts lazily; storing a QString runs it before hasError() is asked.
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) return std::nullopt;
    return text;
}
