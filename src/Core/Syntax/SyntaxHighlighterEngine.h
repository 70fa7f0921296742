#pragma once

#include "Core/Syntax/SyntaxLanguage.h"
#include "Core/Syntax/SyntaxPalette.h"

#include <QList>
#include <QStringView>

#include <optional>

// A stretch of a line, in UTF-16 offsets of the line as passed in.
struct TextSpan {
    int start = 0;
    int length = 0;

    bool operator==(const TextSpan&) const = default;
};

// A stretch of a line coloured as one token class.
struct SyntaxRun {
    int start = 0;
    int length = 0;
    SyntaxTokenClass tokenClass = SyntaxTokenClass::keyword;

    bool operator==(const SyntaxRun&) const = default;
};

// One highlighted line: its coloured runs (ascending, never overlapping; characters in no run keep the
// text colour), whether the whole line is bold (a Markdown heading), and the spans that differ from the
// paired line on the other side of a diff (empty unless marks were asked for).
struct HighlightedLine {
    QList<SyntaxRun> runs{};
    bool isBold = false;
    QList<TextSpan> changedSpans{};

    bool operator==(const HighlightedLine&) const = default;
};

// The one syntax highlighter: regular expressions and keyword sets per language, one line at a time, with
// no state between lines (a block comment or string spanning lines is coloured only where a line's own
// text shows it). Pure functions, callable on any thread; the expressions are compiled once per process.
// Limits count user-perceived characters, so a decomposed accent never counts twice; a line of more UTF-16
// units than `GraphemeText::mostUnits` allows its limit is past it, told by its length and never read.
namespace SyntaxHighlighterEngine {

// Lines longer than this stay plain: minified or generated lines cost no expression work.
constexpr int highlightCharacterLimit = 1200;
// Changed words are marked only when both lines are at most this long...
constexpr int inlineDiffCharacterLimit = 800;
// ...and compared token by token only when both have at most this many tokens; beyond it, the changed
// middle between the common prefix and suffix is marked.
constexpr int inlineDiffTokenLimit = 90;

HighlightedLine highlight(QStringView line, SyntaxLanguage language);
// The language is detected from a file name, path or bare extension.
HighlightedLine highlight(QStringView line, QStringView fileNameOrExt);

// The line's syntax colours, and the spans that differ from `pairedOpposite` when `enabled`, the opposite
// is present, neither is empty, they differ, and neither is longer than the mark limit.
HighlightedLine highlightWithInlineDiff(QStringView line, std::optional<QStringView> pairedOpposite,
                                        SyntaxLanguage language, bool enabled);

// The spans of `line` that differ from `opposite`, whatever the limits (the caller applies them).
QList<TextSpan> changedSpans(QStringView line, QStringView opposite);

}  // namespace SyntaxHighlighterEngine
