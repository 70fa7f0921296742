#include "Core/GitEngine/GitPathspec.h"

QString literalPathspec(const QString& path) { return QStringLiteral(":(literal)") + path; }
