#include "UI/CommandPalette/PaletteNarrowing.h"

#include "Core/Models/CodePointBefore.h"

#include <QStringMatcher>

#include <numeric>

void PaletteNarrowing::setItems(const QList<PaletteItem>& items) {
    m_titles.clear();
    m_folded.clear();
    m_steps.clear();
    m_titles.reserve(items.size());
    m_folded.reserve(items.size());
    for (const PaletteItem& item : items) {
        m_titles.append(item.title);
        // Folding keeps every character's length in UTF-16, so a position in a folded title is the same
        // position in the title itself.
        m_folded.append({item.title.toCaseFolded(), item.subtitle.toCaseFolded(), item.category.toCaseFolded()});
    }
    m_everything.resize(items.size());
    std::iota(m_everything.begin(), m_everything.end(), 0);
}

const QList<qsizetype>& PaletteNarrowing::matching(QStringView query) {
    const QString needle = query.trimmed().toString().toCaseFolded();
    if (needle.isEmpty()) {
        m_steps.clear();
        return m_everything;
    }
    // Whatever holds the new query holds every query it contains: those steps' matches still hold all of
    // its matches. The others belong to characters since deleted.
    while (!m_steps.isEmpty() && !needle.contains(m_steps.last().needle)) m_steps.removeLast();
    if (!m_steps.isEmpty() && m_steps.last().needle == needle) return m_steps.last().shown;
    Step step = narrowed(needle, m_steps.isEmpty() ? m_everything : m_steps.last().matches);
    m_steps.append(std::move(step));
    return m_steps.last().shown;
}

PaletteNarrowing::Step PaletteNarrowing::narrowed(const QString& needle, const QList<qsizetype>& candidates) const {
    // Both sides are folded, so a plain search of code units finds what a search ignoring case would.
    const QStringMatcher matcher(needle, Qt::CaseSensitive);
    const auto contains = [&matcher](const QString& text) { return matcher.indexIn(text) >= 0; };
    enum class TitleMatch { wordStart, inside, none };
    const auto titleMatch = [&matcher](const QString& folded, const QString& title) {
        qsizetype at = matcher.indexIn(folded);
        if (at < 0) return TitleMatch::none;
        for (; at >= 0; at = matcher.indexIn(folded, at + 1)) {
            if (at == 0 || !QChar::isLetterOrNumber(codePointBefore(title, at).value)) return TitleMatch::wordStart;
        }
        return TitleMatch::inside;
    };
    Step step{needle, {}, {}};
    QList<qsizetype> inTitles;
    QList<qsizetype> elsewhere;
    for (const qsizetype position : candidates) {
        const Folded& folded = m_folded[position];
        switch (titleMatch(folded.title, m_titles[position])) {
        case TitleMatch::wordStart: step.shown.append(position); break;
        case TitleMatch::inside: inTitles.append(position); break;
        case TitleMatch::none:
            if (!contains(folded.subtitle) && !contains(folded.category)) continue;
            elsewhere.append(position);
            break;
        }
        step.matches.append(position);
    }
    step.shown.reserve(step.matches.size());
    step.shown.append(inTitles);
    step.shown.append(elsewhere);
    return step;
}
