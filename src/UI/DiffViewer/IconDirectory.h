#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>

// The pictures an icon (.ico, .cur) holds, as its directory lists them. The directory gives each one's size
// in a byte a side, 0 meaning 256; a picture stored as a PNG is decoded at the size its own header gives.
struct IconPicture {
    qint64 width, height;
    qsizetype offset, size;  // of its bytes in the icon, within them
};

// In the directory's order; none where the bytes are not an icon's or an entry points outside them.
QList<IconPicture> iconPictures(const QByteArray& icon);

// `icon` written again holding `pictures` (one for each of its own, in the same order) in place of its
// own pictures' bytes, its directory pointing at them.
QByteArray iconHolding(const QByteArray& icon, const QList<QByteArray>& pictures);
