#include "Core/Models/CountedNoun.h"

QString countedNoun(qsizetype count, const QString& singular, const QString& plural) {
    return QString::number(count) + u' ' + (count == 1 ? singular : plural);
}
