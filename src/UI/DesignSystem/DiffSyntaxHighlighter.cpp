#include "UI/DesignSystem/DiffSyntaxHighlighter.h"

#include "Core/Models/GraphemeText.h"
#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"

#include <QCache>
#include <QHashFunctions>

namespace DiffSyntaxHighlighter {

namespace {

struct CacheKey {
    QString line;
    QString opposite;  // empty unless marks are made
    SyntaxLanguage language = SyntaxLanguage::plain;
    bool marks = false;

    bool operator==(const CacheKey&) const = default;
};

size_t qHash(const CacheKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.line, key.opposite, int(key.language), key.marks);
}

QCache<CacheKey, HighlightedLine>& cache() {
    static QCache<CacheKey, HighlightedLine> lines(cacheCapacity);
    return lines;
}

}  // namespace

HighlightedLine highlight(QStringView line, SyntaxLanguage language) {
    return highlightWithInlineDiff(line, std::nullopt, DiffLine::Kind::context, language, false);
}

HighlightedLine highlightWithInlineDiff(QStringView line, std::optional<QStringView> pairedOpposite,
                                        DiffLine::Kind kind, SyntaxLanguage language, bool enabled) {
    // This runs on every paint of a row, and a minified line can be megabytes long. Past the highlight limit
    // a line is drawn plain whatever its partner, and a partner past the mark limit marks nothing: the length
    // alone tells, unread. Within the limits every character can change the colours (a closing quote at the
    // end makes the whole line a string), so the cache keeps the whole of such lines, never any longer.
    if (line.size() > GraphemeText::mostUnits(SyntaxHighlighterEngine::highlightCharacterLimit)) return {};
    const bool marks = enabled && kind != DiffLine::Kind::context && pairedOpposite &&
                       pairedOpposite->size() <= GraphemeText::mostUnits(SyntaxHighlighterEngine::inlineDiffCharacterLimit);
    CacheKey key{line.toString(), marks ? pairedOpposite->toString() : QString(), language, marks};
    if (const HighlightedLine* cached = cache().object(key)) return *cached;
    auto* highlighted = new HighlightedLine(SyntaxHighlighterEngine::highlightWithInlineDiff(
        line, marks ? pairedOpposite : std::nullopt, language, marks));
    const HighlightedLine result = *highlighted;
    cache().insert(std::move(key), highlighted);
    return result;
}

std::optional<QColor> markTint(DiffLine::Kind kind, const QPalette& palette) {
    switch (kind) {
    case DiffLine::Kind::addition:
        return KelvoTheme::withOpacity(StandardColors::color(StandardColors::Name::green, palette), 0.34);
    case DiffLine::Kind::deletion:
        return KelvoTheme::withOpacity(StandardColors::color(StandardColors::Name::red, palette), 0.34);
    case DiffLine::Kind::context:
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace DiffSyntaxHighlighter
