// Narrowing the palette keystroke by keystroke finds what a search of every entry ignoring case finds, in
// the same order, whatever was typed or deleted before and whichever plane the characters come from.

#include "UI/CommandPalette/PaletteNarrowing.h"

#include "support/UnicodeSample.h"

#include <gtest/gtest.h>

#include <random>

namespace {

PaletteItem entry(const QString& title, const QString& subtitle = {}, const QString& category = {}) {
    PaletteItem item;
    item.category = category;
    item.title = title;
    item.subtitle = subtitle;
    return item;
}

// What one search of every entry shows for `query`, with nothing typed before.
QList<qsizetype> fromScratch(const QList<PaletteItem>& items, QStringView query) {
    PaletteNarrowing narrowing;
    narrowing.setItems(items);
    return narrowing.matching(query);
}

// Letters with a case partner in every script the sample leaves sparse, beside ones whose folding leaves
// the BMP's common blocks (Kelvin sign, dotted capital I, Cherokee, Deseret, Osage, Adlam) and some
// without case at all.
const QList<char32_t> letters{U'a', U'B', U'k', U'\u212A', U'\u0130', U'i', U'\u0131', U'\u00DF', U'\u1E9E', U'\u03A3',
                              U'\u03C2', U'\u03C3', U'\u0416', U'\u13A0', U'\uAB70', U'\U00010400', U'\U00010428',
                              U'\U000104B0', U'\U000104D8', U'\U0001E900', U'\U0001E922', U'\U0001F600', U'\U00020000',
                              U'\U0010FFFD', U' ', U'-', U'/', U'4'};

QString randomText(std::mt19937& random, int maxLength) {
    std::uniform_int_distribution<int> length(0, maxLength);
    std::uniform_int_distribution<qsizetype> letter(0, letters.size() - 1);
    QString text;
    for (int count = length(random); count > 0; --count) text += QString::fromUcs4(&letters[letter(random)], 1);
    return text;
}

// The code points of `text`, so that typing and deleting never leaves half a surrogate pair.
QList<QString> characters(const QString& text) {
    QList<QString> result;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const qsizetype length = text[at].isHighSurrogate() && at + 1 < text.size() ? 2 : 1;
        result.append(text.mid(at, length));
        at += length - 1;
    }
    return result;
}

TEST(PaletteNarrowing, TypingAndDeletingCharacterByCharacterShowsWhatASearchFromScratchShows) {
    std::mt19937 random(20261219);
    QList<PaletteItem> items;
    for (int count = 0; count < 160; ++count)
        items.append(entry(randomText(random, 10), randomText(random, 8), count % 3 == 0 ? "Branches" : "Actions"));
    PaletteNarrowing narrowing;
    narrowing.setItems(items);
    for (int run = 0; run < 60; ++run) {
        // Mostly a piece of an entry's title in another case, so that typing narrows to a few matches.
        const QString title = items[run % items.size()].title;
        QString wanted = run % 4 == 0 ? randomText(random, 6) : (run % 2 ? title.toUpper() : title.toLower());
        if (run % 5 == 0) wanted = "  " + wanted + " ";
        QString typed;
        const auto check = [&] {
            ASSERT_EQ(narrowing.matching(typed), fromScratch(items, typed)) << "after \"" << typed.toStdString() << '"';
        };
        for (const QString& character : characters(wanted)) {
            typed += character;
            check();
        }
        // A character replaced in the middle of the run, then everything deleted again.
        if (!typed.isEmpty()) {
            typed.chop(characters(typed).last().size());
            typed += QString::fromUcs4(&letters[run % letters.size()], 1);
            check();
        }
        while (!typed.isEmpty()) {
            typed.chop(characters(typed).last().size());
            check();
        }
    }
}

// Every character of every plane, in any of its cases, finds the entries Qt's own search ignoring case
// finds, among a title and a subtitle holding it in another case.
TEST(PaletteNarrowing, CaseIsIgnoredAsQtIgnoresItOverEveryPlane) {
    PaletteNarrowing narrowing;
    qsizetype checked = 0;
    for (const char32_t value : UnicodeSample::scalarValues()) {
        const QString character = QString::fromUcs4(&value, 1);
        if (character.trimmed().isEmpty()) continue;
        const QString upper = character.toUpper();
        const QString lower = character.toLower();
        const QList<PaletteItem> items{entry(u'x' + upper + u'y'), entry({}, lower + u'x')};
        narrowing.setItems(items);
        for (const QString& query : {character, upper, lower}) {
            QList<qsizetype> expected;
            for (qsizetype position = 0; position < items.size(); ++position) {
                const PaletteItem& item = items[position];
                if (item.title.contains(query, Qt::CaseInsensitive) || item.subtitle.contains(query, Qt::CaseInsensitive))
                    expected.append(position);
            }
            QList<qsizetype> found = narrowing.matching(query);
            std::sort(found.begin(), found.end());
            ASSERT_EQ(found, expected) << "U+" << std::hex << unsigned(value) << " as \"" << query.toStdString() << '"';
            ++checked;
        }
    }
    EXPECT_GT(checked, 3 * 60000);
}

TEST(PaletteNarrowing, TitleWordStartsComeFirstThenTitlesThenTheRest) {
    const QList<PaletteItem> items{entry("Restack", "stash"), entry("Save Stash"), entry("Git LFS", "", "Stash tools"),
                                   entry("Stacked"), entry("Unrelated"), entry("\U00010400Stash")};
    PaletteNarrowing narrowing;
    narrowing.setItems(items);
    // A title word starts after anything but a letter or digit; a letter of another plane is a letter too.
    EXPECT_EQ(narrowing.matching(u"sta"), (QList<qsizetype>{1, 3, 0, 5, 2}));
    EXPECT_EQ(narrowing.matching(u"   "), (QList<qsizetype>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(narrowing.matching(u"zebra"), QList<qsizetype>{});
}

}  // namespace
