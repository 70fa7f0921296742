#include "Core/Models/CodePointOrder.h"

#include <QList>

namespace CodePointOrder {

QList<uint> sortKey(QStringView name) {
    return name.toString().normalized(QString::NormalizationForm_C).toUcs4();
}

bool less(QStringView a, QStringView b) { return sortKey(a) < sortKey(b); }

}  // namespace CodePointOrder
