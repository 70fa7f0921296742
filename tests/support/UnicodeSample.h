#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Characters standing for all of Unicode, for properties that must hold for every character a text can hold.
namespace UnicodeSample {

// Scalar values of all 17 planes, in order: every value of the Basic Multilingual Plane but the surrogates;
// in each supplementary plane every value whose second UTF-16 half is U+DC00 to U+DC0F, the last value before
// each change of the first half (so every surrogate-pair boundary is crossed), and every 61st value.
QList<char32_t> scalarValues();

// The characters Qt's text document loses, changes or hides, each beside every other (and beside a line
// feed, a character whose second half is U+DC00 and one made of a single unit) in both orders.
QString neighbouringTroublemakers();

// One line (no line feed, no carriage return) of characters an editor once broke: those whose second UTF-16
// half is U+DC00 to U+DC08 (U+1F400 to U+1F408 among them), and the others Qt's text document changes.
QString oneLineOfTroublemakers();

// `values` cut into lines of `perLine` characters, with neighbouringTroublemakers as the last line: a text
// short enough per row to edit fast. The lines hold line feeds of their own (U+000A is in the sample).
QStringList lines(const QList<char32_t>& values, qsizetype perLine = 128);

// UTF-8 for `values`, encoded here rather than by Qt.
QByteArray utf8(const QList<char32_t>& values);

}  // namespace UnicodeSample
