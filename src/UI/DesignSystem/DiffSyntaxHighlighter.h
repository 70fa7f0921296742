#pragma once

#include "Core/Models/WorkingCopyModels.h"
#include "Core/Syntax/SyntaxHighlighterEngine.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>
#include <QStringView>

#include <optional>

// What every code view highlights with: the highlighter and its word marks, each line highlighted once per
// text, partner, language and switch and kept in a bounded cache, so that repainting or scrolling back
// never highlights a line again. Main thread only.
namespace DiffSyntaxHighlighter {

// Lines kept; beyond it the least recently used go.
constexpr int cacheCapacity = 20000;

HighlightedLine highlight(QStringView line, SyntaxLanguage language);
// Marks are made for additions and deletions only, and only when `enabled`.
HighlightedLine highlightWithInlineDiff(QStringView line, std::optional<QStringView> pairedOpposite,
                                        DiffLine::Kind kind, SyntaxLanguage language, bool enabled);

// The background of a changed-word mark: green for an addition, red for a deletion; none for context.
std::optional<QColor> markTint(DiffLine::Kind kind, const QPalette& palette = QGuiApplication::palette());

}  // namespace DiffSyntaxHighlighter
