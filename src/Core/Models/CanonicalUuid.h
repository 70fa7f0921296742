#pragma once

#include <QString>
#include <QStringView>
#include <QUuid>

#include <optional>

// The UUID text form of stored files: 36 characters, hexadecimal digits grouped 8-4-4-4-12 and joined by
// hyphens, without braces. Written with upper-case digits; read in either case and in no other form.
namespace CanonicalUuid {

QString toText(const QUuid& uuid);
std::optional<QUuid> fromText(QStringView text);

}
