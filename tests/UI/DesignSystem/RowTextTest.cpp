// A row elides a text exactly as Qt would elide all of it, measuring only what the row can show: a subject,
// a path or a line of megabytes costs a paint what a short one costs.

#include "UI/DesignSystem/RowText.h"
#include "support/MeasuredCharacters.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QList>

#include <utility>

namespace {

constexpr qsizetype rowTextMillion = 1'000'000;

// More than any row is wide at its font's narrowest glyph.
constexpr qsizetype rowTextMostMeasured = 5'000;

const QList<std::pair<const char*, Qt::TextElideMode>> rowTextModes{
    {"right", Qt::ElideRight}, {"left", Qt::ElideLeft}, {"middle", Qt::ElideMiddle}};

}  // namespace

TEST(RowText, ElidesAsTheWholeTextWould) {
    const QFont font(QStringLiteral("DejaVu Sans"));
    const QFontMetrics metrics(font);
    const QFontMetricsF metricsF(font);
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    const QList<std::pair<const char*, QString>> texts{
        {"empty", {}},
        {"short", "main"},
        {"a path a little too long", "src/UI/DesignSystem/a/rather/long/folder/name/file.cpp"},
        {"narrow glyphs", QString(300, u'i')},
        {"wide glyphs", QString(300, u'W')},
        {"characters outside the basic plane", emoji.repeated(200)},
        {"marks", QString("e\u0301").repeated(150)},
    };
    for (const auto& [name, text] : texts)
        for (const auto& [modeName, mode] : rowTextModes)
            for (const int width : {0, 40, 200, 900}) {
                EXPECT_EQ(RowText::elided(text, metrics, mode, width), metrics.elidedText(text, mode, width))
                    << name << ", " << modeName << ", " << width;
                EXPECT_EQ(RowText::elided(text, metricsF, mode, width), metricsF.elidedText(text, mode, width))
                    << name << ", " << modeName << ", " << width;
            }
}

TEST(RowText, MeasuresOnlyWhatTheRowCanShow) {
    const QFontMetricsF metrics(QFont(QStringLiteral("DejaVu Sans")));
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    // Where the row's width holds only marks or characters that take none, it shows fewer of them than Qt
    // would: drawn over each other or not drawn at all, they show nothing more.
    const struct {
        const char* name;
        QString text;
        bool showsAsTheWhole;
    } texts[] = {
        {"one long word", QString(rowTextMillion, u'x'), true},
        {"narrow glyphs", QString(rowTextMillion, u'i'), true},
        {"characters outside the basic plane", emoji.repeated(rowTextMillion / 2), true},
        {"a stack of marks", "a" + QString(rowTextMillion, QChar(0x0301)), false},
        {"characters that take no width", "a" + QString(rowTextMillion, QChar(0x200B)) + "b", false},
    };
    for (const auto& c : texts)
        for (const auto& [modeName, mode] : rowTextModes) {
            const QString wholeElided = metrics.elidedText(c.text, mode, 800);
            MeasuredCharacters measured;
            const QString shown = RowText::elided(c.text, metrics, mode, 800);
            EXPECT_LE(measured.longest(), rowTextMostMeasured) << c.name << ", " << modeName;
            EXPECT_LE(shown.size(), rowTextMostMeasured) << c.name << ", " << modeName;
            if (c.showsAsTheWhole) {
                EXPECT_EQ(shown, wholeElided) << c.name << ", " << modeName;
            }
        }
}

TEST(RowText, AFontChangedAfterItWasMeasuredIsMeasuredAnew) {
    // A row's font changes in place (a zoom, a bold line) after rows in it were measured: the room it holds
    // follows the font it has now, whichever fonts were asked about between.
    QFont font(QStringLiteral("DejaVu Sans"), 8);
    const qsizetype small = RowText::capacity(QFontMetricsF(font), 1000);
    const struct {
        const char* name;
        void (*change)(QFont&);
    } changes[]{
        {"larger", [](QFont& changed) { changed.setPointSize(40); }},
        {"bold", [](QFont& changed) { changed.setWeight(QFont::Black); }},
        {"back to small", [](QFont& changed) { changed = QFont(QStringLiteral("DejaVu Sans"), 8); }},
    };
    for (const auto& [name, change] : changes) {
        change(font);
        for (int other = 1; other <= 12; ++other)
            RowText::capacity(QFontMetricsF(QFont(QStringLiteral("DejaVu Sans Mono"), other)), 1000);
        const QFont same = QFont(font.family(), font.pointSize(), font.weight());
        EXPECT_EQ(RowText::capacity(QFontMetricsF(font), 1000), RowText::capacity(QFontMetricsF(same), 1000)) << name;
    }
    EXPECT_EQ(RowText::capacity(QFontMetricsF(font), 1000), small);
    EXPECT_GT(small, RowText::capacity(QFontMetricsF(QFont(QStringLiteral("DejaVu Sans"), 40)), 1000));
}
