#include <gtest/gtest.h>

#include <QSet>

#include "Core/Models/FolderCatalog.h"

TEST(FolderTint, RawValuesLabelsAndColoursFollowTheTable) {
    struct Case { FolderTint tint; const char* raw; const char* label; FolderTintRGB rgb; };
    const Case cases[] = {
        {FolderTint::ocean, "ocean", "Ocean Blue", {0.145, 0.388, 0.922}},
        {FolderTint::sky, "sky", "Sky Cyan", {0.055, 0.647, 0.914}},
        {FolderTint::teal, "teal", "Teal", {0.078, 0.722, 0.651}},
        {FolderTint::mint, "mint", "Mint", {0.18, 0.8, 0.62}},
        {FolderTint::emerald, "emerald", "Emerald", {0.063, 0.725, 0.506}},
        {FolderTint::lime, "lime", "Lime", {0.518, 0.8, 0.086}},
        {FolderTint::yellow, "yellow", "Gold", {0.918, 0.702, 0.031}},
        {FolderTint::amber, "amber", "Amber", {0.957, 0.545, 0.125}},
        {FolderTint::coral, "coral", "Coral", {0.96, 0.42, 0.341}},
        {FolderTint::crimson, "crimson", "Crimson", {0.886, 0.22, 0.267}},
        {FolderTint::pink, "pink", "Rose Pink", {0.925, 0.282, 0.6}},
        {FolderTint::purple, "purple", "Purple", {0.659, 0.333, 0.969}},
        {FolderTint::indigo, "indigo", "Indigo", {0.388, 0.4, 0.945}},
        {FolderTint::slate, "slate", "Slate", {0.52, 0.56, 0.62}},
    };
    QList<FolderTint> inOrder;
    for (const Case& c : cases) {
        inOrder.append(c.tint);
        EXPECT_EQ(rawValue(c.tint), c.raw);
        EXPECT_EQ(folderTintFromRawValue(QString::fromLatin1(c.raw)), c.tint) << c.raw;
        EXPECT_EQ(label(c.tint), c.label) << c.raw;
        EXPECT_EQ(rgb(c.tint), c.rgb) << c.raw;
        const QColor shown = color(c.tint);
        EXPECT_EQ(shown.spec(), QColor::Rgb) << c.raw;
        EXPECT_NEAR(shown.redF(), c.rgb.red, 1e-4) << c.raw;
        EXPECT_NEAR(shown.greenF(), c.rgb.green, 1e-4) << c.raw;
        EXPECT_NEAR(shown.blueF(), c.rgb.blue, 1e-4) << c.raw;
        EXPECT_EQ(shown.alpha(), 255) << c.raw;
    }
    EXPECT_EQ(allFolderTints(), inOrder);
}

TEST(FolderTint, RawValueMustMatchExactly) {
    for (const char* text : {"Gold", "Yellow", "OCEAN", " ocean", "ocean ", ""})
        EXPECT_FALSE(folderTintFromRawValue(QString::fromLatin1(text))) << text;
}

TEST(FolderSortOrder, RawValuesUseAnEnDashAndRejectAHyphen) {
    struct Case { FolderSortOrder order; QString raw; const char* symbol; };
    const Case cases[] = {
        {FolderSortOrder::manual, "Manual", "line.3.horizontal"},
        {FolderSortOrder::nameAscending, QString::fromUtf8("Name (A\u2013Z)"), "textformat.abc"},
        {FolderSortOrder::nameDescending, QString::fromUtf8("Name (Z\u2013A)"), "textformat.abc"},
        {FolderSortOrder::repoCountDescending, "Most Repositories", "number"},
        {FolderSortOrder::recentActivity, "Recent Activity", "clock"},
    };
    QList<FolderSortOrder> inOrder;
    for (const Case& c : cases) {
        inOrder.append(c.order);
        EXPECT_EQ(rawValue(c.order), c.raw);
        EXPECT_EQ(folderSortOrderFromRawValue(c.raw), c.order) << c.raw.toStdString();
        EXPECT_EQ(symbolName(c.order), c.symbol) << c.raw.toStdString();
    }
    EXPECT_EQ(allFolderSortOrders(), inOrder);
    EXPECT_EQ(rawValue(FolderSortOrder::nameAscending).at(7), QChar(0x2013));

    for (const char* text : {"Name (A-Z)", "Name (Z-A)", "manual", "nameAscending", ""})
        EXPECT_FALSE(folderSortOrderFromRawValue(QString::fromLatin1(text))) << text;
}

TEST(FolderIconCategory, RawValuesAreTheFilterTabTexts) {
    const QStringList expected{"All", "Dev", "Food", "Health", "Science", "Finance", "Business", "Nature", "Media"};
    QStringList actual;
    for (const FolderIconCategory category : allFolderIconCategories()) {
        actual.append(rawValue(category));
        EXPECT_EQ(folderIconCategoryFromRawValue(rawValue(category)), category);
    }
    EXPECT_EQ(actual, expected);
    EXPECT_FALSE(folderIconCategoryFromRawValue(u"dev"));
}

TEST(FolderIconCatalog, HoldsNinetySixUniqueIconsGroupedByCategory) {
    const auto& entries = FolderIconCatalog::allEntries();
    ASSERT_EQ(entries.size(), 96);

    QSet<QString> symbols;
    for (const FolderIconEntry& entry : entries) symbols.insert(entry.symbol);
    EXPECT_EQ(symbols.size(), 96);

    // Each category forms one run of the list, in the order of the filter tabs.
    const QList<std::pair<FolderIconCategory, int>> runs{
        {FolderIconCategory::dev, 22},     {FolderIconCategory::food, 10},   {FolderIconCategory::health, 9},
        {FolderIconCategory::science, 8},  {FolderIconCategory::finance, 10}, {FolderIconCategory::business, 10},
        {FolderIconCategory::nature, 13},  {FolderIconCategory::media, 14}};
    qsizetype position = 0;
    for (const auto& [category, count] : runs) {
        for (int i = 0; i < count; ++i, ++position)
            EXPECT_EQ(entries[position].category, category) << entries[position].symbol.toStdString();
    }
    EXPECT_EQ(entries.first().symbol, "folder.fill");
    EXPECT_EQ(entries.last().symbol, "bookmark.fill");
}

TEST(FolderIconCatalog, EveryEntryHasALabelAndTwoToFiveLowerCaseKeywords) {
    for (const FolderIconEntry& entry : FolderIconCatalog::allEntries()) {
        const std::string symbol = entry.symbol.toStdString();
        EXPECT_EQ(entry.id(), entry.symbol);
        EXPECT_FALSE(entry.label.trimmed().isEmpty()) << symbol;
        EXPECT_EQ(entry.keywords, entry.keywords.toLower()) << symbol;
        const QStringList words = entry.keywords.split(u' ');
        EXPECT_GE(words.size(), 2) << symbol;
        EXPECT_LE(words.size(), 5) << symbol;
        for (const QString& word : words) EXPECT_FALSE(word.isEmpty()) << symbol;   // single spaces only
    }
}

TEST(FolderIconCatalog, KeepsTheQuotedRows) {
    using C = FolderIconCategory;
    const QList<FolderIconEntry> quoted{
        {"folder.fill", "Folder", C::dev, "directory project"},
        {"cpu.fill", "CPU / Hardware", C::dev, "chip embedded iot processor"},
        {"sparkles", "AI / Magic", C::dev, "llm ml agent neural"},
        {"fork.knife", "Food / Restaurant", C::food, "dining meal kitchen menu eat"},
        {"fish.fill", "Ocean / Marine", C::nature, "sea diving reef creatures silverbrook"},
        {"water.waves", "Ocean / Water", C::nature, "sea dive waves beach"},
        {"lock.shield.fill", "Security / Auth", C::media, "privacy cyber vault"},
    };
    for (const FolderIconEntry& entry : quoted)
        EXPECT_TRUE(FolderIconCatalog::allEntries().contains(entry)) << entry.symbol.toStdString();
}

TEST(FolderIconCatalog, QuickMenuTakesTwentyEntriesInMenuOrder) {
    const auto& quick = FolderIconCatalog::quickMenuEntries();
    ASSERT_EQ(quick.size(), 20);
    const QList<std::pair<const char*, const char*>> expected{
        {"folder.fill", "Folder"},
        {"globe", "Web / Globe"},
        {"iphone", "iOS / Mobile"},
        {"macbook", "macOS / Laptop"},
        {"server.rack", "Backend / Server"},
        {"externaldrive.fill", "Database / Storage"},
        {"shippingbox.fill", "Package / SDK"},
        {"sparkles", "AI / Magic"},
        {"fork.knife", "Food / Restaurant"},
        {"box.truck.fill", "Delivery / Logistics"},
        {"pills.fill", "Medicine / Pharmacy"},
        {"flask.fill", "Chemistry / Lab"},
        {"dollarsign.circle.fill", "Finance / USD"},
        {"bitcoinsign.circle.fill", "Crypto / Bitcoin"},
        {"cart.fill", "E-Commerce / Shop"},
        {"briefcase.fill", "Work / Client"},
        {"fish.fill", "Ocean / Marine"},
        {"house.fill", "Real Estate / Smart Home"},
        {"music.note", "Music / Audio"},
        {"lock.shield.fill", "Security / Auth"},
    };
    for (qsizetype i = 0; i < quick.size(); ++i) {
        EXPECT_EQ(quick[i].symbol, expected[i].first) << i;
        EXPECT_EQ(quick[i].label, expected[i].second) << i;
        EXPECT_TRUE(FolderIconCatalog::allEntries().contains(quick[i])) << i;
    }
}

TEST(FolderIconEntry, MatchesSearchesLabelSymbolCategoryAndKeywords) {
    const auto& entries = FolderIconCatalog::allEntries();
    const auto matching = [&](const QString& query) {
        QSet<QString> symbols;
        for (const FolderIconEntry& entry : entries)
            if (entry.matches(query)) symbols.insert(entry.symbol);
        return symbols;
    };

    EXPECT_EQ(matching("").size(), 96);
    EXPECT_EQ(matching(" \t\n ").size(), 96);
    EXPECT_EQ(matching("reef"), QSet<QString>{"fish.fill"});
    EXPECT_EQ(matching("  REEF\n"), QSet<QString>{"fish.fill"});
    EXPECT_TRUE(matching("CPU").contains("cpu.fill"));
    EXPECT_TRUE(matching("Folder").contains("folder.fill"));
    EXPECT_TRUE(matching("circle.fill").contains("bitcoinsign.circle.fill"));   // through the symbol only
    EXPECT_TRUE(matching("zzz").isEmpty());

    const QSet<QString> dev = matching("dev");
    for (const FolderIconEntry& entry : entries) {
        if (entry.category == FolderIconCategory::dev) {
            EXPECT_TRUE(dev.contains(entry.symbol)) << entry.symbol.toStdString();
        }
    }
    const QSet<QString> nature = matching("Nature");
    for (const FolderIconEntry& entry : entries)
        EXPECT_EQ(nature.contains(entry.symbol), entry.category == FolderIconCategory::nature) << entry.symbol.toStdString();
}
