#pragma once

#include <QString>

// A count with its noun in the right number: "1 folder", "0 folders", "3 folders".
QString countedNoun(qsizetype count, const QString& singular, const QString& plural);
