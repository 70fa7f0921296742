/*
 * Checks how the newest version is picked from an update feed and how two version strings are
 * ordered. One test gives XML text to newestVersion(), the other gives pairs to isNewer(), each
 * from its own table and without touching the network.
 */
#include <gtest/gtest.h>

#include "Core/Platform/AppcastFeed.h"

TEST(AppcastFeed, FindsTheNewestAnnouncedVersion) {
    struct Case { const char* name; const char* xml; std::optional<QString> newest; };
    // The highest version wins wherever its item stands: 0.10.1 beats the later 0.9.7 because 10
    // is more than 9. A short version goes before a build version, so the item with build 400
    // counts as 1.4.0 and loses to 2.1. Broken XML gives nothing, even after a complete item with
    // 9.9.
    const Case cases[] = {
        {"enclosure attributes in a namespace",
         R"(<?xml version="1.0"?><rss version="2.0" xmlns:up="http://example.test/ns"><channel>
              <item><title>0.2</title><enclosure url="https://x/a" up:version="12" up:shortVersionString="0.2.0"/></item>
              <item><title>0.10</title><enclosure url="https://x/b" up:version="30" up:shortVersionString="0.10.1"/></item>
              <item><enclosure url="https://x/c" up:shortVersionString="0.9.7"/></item>
            </channel></rss>)",
         "0.10.1"},
        {"elements, the short version before the build version",
         R"(<rss><channel><item><version>400</version><shortVersionString> 1.4.0 </shortVersionString></item>
            <item><version>2.1</version></item></channel></rss>)",
         "2.1"},
        {"items without a version are skipped",
         R"(<rss><channel><item><title>news</title></item><item><version>banana</version></item>
            <item><version>0.3</version></item></channel></rss>)",
         "0.3"},
        {"no items", "<rss><channel><title>KelvoGit</title></channel></rss>", std::nullopt},
        {"not XML", "<html><body>Bad gateway", std::nullopt},
        {"broken after a version", "<rss><channel><item><version>9.9</version></item><item>", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(AppcastFeed::newestVersion(QByteArray(c.xml)), c.newest) << c.name;
}

TEST(AppcastFeed, ComparesVersionsByTheirNumbers) {
    struct Case { const char* candidate; const char* current; bool newer; };
    // Missing numbers count as zero, so neither of 2.0 and 2.0.0 is newer. A suffix does not make
    // 1.0.0-rc1 newer than 1.0.0. Text without a number is never newer, and an empty current
    // version acts like zero.
    for (const Case& c : {Case{"0.1.1", "0.1.0", true}, Case{"1.10", "1.9", true}, Case{"1.9", "1.10", false},
                          Case{"2.0", "2.0.0", false}, Case{"2.0.0", "2.0", false}, Case{"0.1.0", "0.1.0", false},
                          Case{"1.0.0-rc1", "1.0.0", false}, Case{"1.0.1-beta", "1.0.0", true},
                          Case{"banana", "0.1", false}, Case{"", "0.1", false}, Case{"0.0.1", "", true},
                          Case{"0.0.0", "", false}})
        EXPECT_EQ(AppcastFeed::isNewer(QString(c.candidate), QString(c.current)), c.newer)
            << c.candidate << " vs " << c.current;
}
