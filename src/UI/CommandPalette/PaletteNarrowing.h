#pragma once

#include "UI/CommandPalette/PaletteItem.h"

#include <QList>
#include <QString>
#include <QStringView>

// Narrows the palette's entries by what is typed, keystroke by keystroke. The entries' texts are case-folded
// once when they are handed over, so a keystroke folds only the query. A query that holds the previous one
// (a character typed) is looked for only among the previous matches, and one typed before in the same run
// (a character deleted) is answered from what was found then: typing costs the entries that still match.
class PaletteNarrowing {
public:
    // The entries to narrow from now on; whoever keeps them hands them over again whenever they change.
    void setItems(const QList<PaletteItem>& items);

    // The positions of the entries whose title, subtitle or category contains `query` (white space at both
    // ends trimmed) ignoring case; every position for a blank query. People type the start of a word of what
    // they want, so first come the entries with a title word that starts with the query, then other title
    // matches, then the rest; each group keeps the entries' order. The list stays valid until the next call.
    const QList<qsizetype>& matching(QStringView query);

private:
    struct Folded {
        QString title;
        QString subtitle;
        QString category;
    };
    // One query of the current run: each holds the one before it.
    struct Step {
        QString needle;                // trimmed and case-folded
        QList<qsizetype> matches;      // in the entries' order
        QList<qsizetype> shown;        // in the order to show
    };

    Step narrowed(const QString& needle, const QList<qsizetype>& candidates) const;

    QList<QString> m_titles;  // the entries' own titles, where a word starts
    QList<Folded> m_folded;
    QList<qsizetype> m_everything;
    QList<Step> m_steps;
};
