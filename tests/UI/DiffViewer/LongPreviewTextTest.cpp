// A key, value, cell or column title of a file from anyone can be millions of characters long; a preview's
// row is handed, measured and painted no more of it than it can show, however narrow its characters are,
// and a table lays out no more columns than the preview's budget.

#include "support/HostilePreviewInputs.h"
#include "support/PaintedTexts.h"
#include "support/WaitFor.h"
#include "UI/DesignSystem/ContentUnavailableView.h"
#include "UI/DesignSystem/RowText.h"
#include "UI/DiffViewer/PreviewBudget.h"
#include "UI/DiffViewer/StructuredKeyValueDiffView.h"
#include "UI/DiffViewer/TabularCSVDiffView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QListView>
#include <QProxyStyle>
#include <QStyleOptionHeader>
#include <QStyleOptionViewItem>
#include <QTableView>

#include <algorithm>

namespace {

// The painted texts longer than `most` characters, each by its length and start; empty when there are none.
std::string textsLongerThan(const QStringList& texts, qsizetype most) {
    QStringList longer;
    for (const QString& text : texts)
        if (text.size() > most) longer << QString::number(text.size()) + QStringLiteral(" characters: ") + text.left(20);
    return longer.join(u'\n').toStdString();
}

}  // namespace

TEST(LongPreviewText, AStructuredRowPaintsNoMoreOfAKeyOrValueThanItsRowShows) {
    // One letter carrying twenty thousand accents: a text as narrow as a letter that Qt would lay out whole.
    const QString accents = HostilePreviewInputs::accentedLetter(20000);
    const QString json = u'"' + accents + u'"';
    struct Case {
        const char* what;
        bool isYAML;
        QString before, after;
    };
    for (const Case& c : {Case{"a JSON key", false, "{}", "{" + json + ": 1}"},
                          Case{"an added JSON value", false, "{}", R"({"k": )" + json + "}"},
                          Case{"a removed JSON value", false, R"({"k": )" + json + "}", "{}"},
                          Case{"a modified JSON value", false, R"({"k": 1})", R"({"k": )" + json + "}"},
                          Case{"an unchanged JSON value", false, R"({"k": )" + json + R"(, "z": 1})",
                               R"({"k": )" + json + R"(, "z": 2})"},
                          Case{"a YAML value", true, "", "a: " + accents},
                          Case{"a plain long YAML key", true, "", QString(300000, u'k') + ": 1"}}) {
        SCOPED_TRACE(c.what);
        StructuredKeyValueDiffView view(c.isYAML);
        view.resize(900, 300);
        view.show();
        view.findChild<QCheckBox*>("structuredShowUnchanged")->setChecked(true);
        view.setTexts(c.before, c.after);
        ASSERT_TRUE(waitFor([&] { return !view.isReading(); }));
        ASSERT_FALSE(view.entries().isEmpty());
        QWidget& rows = *view.findChild<QListView*>("structuredEntries")->viewport();
        const QStringList painted = paintedTexts(rows);
        ASSERT_FALSE(painted.isEmpty());
        EXPECT_EQ(textsLongerThan(painted, rows.width()), "");
    }
}

TEST(LongPreviewText, AStructuredValueThatBreaksItsLineIsPaintedOnItsRow) {
    StructuredKeyValueDiffView view(false);
    view.resize(900, 300);
    view.show();
    view.setTexts("{}", R"({"k": "one\ntwo"})");
    ASSERT_TRUE(waitFor([&] { return !view.isReading(); }));
    EXPECT_TRUE(paintedTexts(*view.findChild<QListView*>("structuredEntries")->viewport())
                    .contains(QStringLiteral("\"one\u2193two\"")));
}

TEST(LongPreviewText, ATableCellOrColumnTitlePaintsNoMoreThanItsColumnShows) {
    struct Case {
        const char* what;
        QString before, after;
    };
    const QString title = u'"' + HostilePreviewInputs::accentedLetter(20000) + u'"';
    for (const Case& c : {Case{"a column title", "", title + ",b\n1,2\n"},
                          Case{"a title of a million quotes", "", QString(2000000, u'"')},
                          Case{"an unchanged cell", "h\n" + title + "\n", "h\n" + title + "\n"},
                          Case{"a changed cell", "h\n" + title + ",1\n", "h\n" + title + ",2\n"},
                          Case{"a cell changed to it", "h\n1\n", "h\n" + title + "\n"},
                          Case{"an added row", "h\n", "h\n" + title + "\n"},
                          Case{"a removed row", "h\n" + title + "\n", "h\n"}}) {
        SCOPED_TRACE(c.what);
        TabularCSVDiffView view(u',');
        view.resize(900, 300);
        view.show();
        view.setTexts(c.before, c.after);
        ASSERT_TRUE(waitFor([&] { return !view.isBuilding(); }, std::chrono::seconds(60)));
        auto& table = *view.findChild<QTableView*>("csvTable");
        QHeaderView& header = *table.horizontalHeader();
        const int column = header.sectionSize(1);
        // What sizing the header measures (the most the widest column can show, and its ellipsis), and what
        // each column paints.
        EXPECT_LE(table.model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString().size(),
                  RowText::capacity(QFontMetricsF(header.font()), header.maximumSectionSize()) + 1);
        EXPECT_EQ(textsLongerThan(paintedTexts(header), column), "");
        EXPECT_EQ(textsLongerThan(paintedTexts(*table.viewport()), column), "");
    }
}

TEST(LongPreviewText, AColumnWidenedToItsContentsLaysOutNoMoreOfACellThanTheWidestColumnShows) {
    // The style lays out each cell whose size the table asks for; this one notes the longest text it was handed.
    class CellsLaidOut final : public QProxyStyle {
    public:
        qsizetype longest = -1;
        QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                               const QWidget* widget) const override {
            if (type == CT_ItemViewItem)
                if (const auto* cell = qstyleoption_cast<const QStyleOptionViewItem*>(option))
                    const_cast<CellsLaidOut*>(this)->longest = std::max(longest, cell->text.size());
            return QProxyStyle::sizeFromContents(type, option, size, widget);
        }
    };
    CellsLaidOut style;
    TabularCSVDiffView view(u',');
    view.resize(900, 300);
    view.show();
    view.setTexts("", "h,g\n" + QString(1900000, u'a') + ",b\n");
    ASSERT_TRUE(waitFor([&] { return !view.isBuilding(); }, std::chrono::seconds(60)));
    auto& table = *view.findChild<QTableView*>("csvTable");
    QHeaderView& header = *table.horizontalHeader();
    table.setStyle(&style);
    // What a double-click on the right edge of the column's title does.
    emit header.sectionHandleDoubleClicked(1);
    ASSERT_GE(style.longest, 0) << "no cell was asked for its size";
    EXPECT_LE(style.longest, RowText::capacity(QFontMetricsF(table.font()), header.maximumSectionSize()) + 1);
    EXPECT_EQ(header.sectionSize(1), header.maximumSectionSize());
}

TEST(LongPreviewText, ATableFirstShownMeasuresEachColumnTitleOnce) {
    // The style lays out each title whose size the header asks for; this one counts them.
    class TitlesLaidOut final : public QProxyStyle {
    public:
        int count = 0;
        qsizetype longest = 0;
        QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                               const QWidget* widget) const override {
            if (type == CT_HeaderSection) {
                auto* self = const_cast<TitlesLaidOut*>(this);
                ++self->count;
                if (const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option))
                    self->longest = std::max(self->longest, header->text.size());
            }
            return QProxyStyle::sizeFromContents(type, option, size, widget);
        }
    };
    TitlesLaidOut style;
    TabularCSVDiffView view(u',');
    view.findChild<QTableView*>("csvTable")->horizontalHeader()->setStyle(&style);
    view.resize(900, 300);
    view.show();
    // Two hundred long titles: the header sizes itself from its first and last hundred.
    const QString title(3000, u't');
    view.setTexts("", QStringList(200, title).join(u',') + "\n" + QStringList(200, "1").join(u',') + "\n");
    ASSERT_TRUE(waitFor([&] { return !view.isBuilding(); }, std::chrono::seconds(60)));
    QApplication::processEvents();
    // Each title once, and the row numbers' own, each on no more of its start than two hundred characters.
    EXPECT_LE(style.count, 201);
    EXPECT_LE(style.longest, 201);  // with the one character more that tells a title goes on
}

TEST(LongPreviewText, ATableOfMoreColumnsThanAPreviewLaysOutIsTooLarge) {
    // Every column is a section of the header, laid out on the main thread: a line of commas can ask for
    // millions of them.
    struct Case {
        const char* what;
        qsizetype commas;
        bool tooLarge;
    };
    for (const Case& c : {Case{"as many columns as a preview lays out", PreviewBudget::tableColumns - 1, false},
                          Case{"one column more", PreviewBudget::tableColumns, true},
                          Case{"two million", 2000000, true}}) {
        SCOPED_TRACE(c.what);
        TabularCSVDiffView view(u',');
        view.setTexts("a,b\n1,2\n", QString(c.commas, u',') + "\n1\n");
        ASSERT_TRUE(waitFor([&] { return !view.isBuilding(); }, std::chrono::seconds(60)));
        EXPECT_EQ(view.findChild<ContentUnavailableView*>("csvTooLarge")->isVisibleTo(&view), c.tooLarge);
        // The row numbers' column and the data's.
        EXPECT_LE(view.findChild<QTableView*>("csvTable")->model()->columnCount(), PreviewBudget::tableColumns + 1);
    }
}
