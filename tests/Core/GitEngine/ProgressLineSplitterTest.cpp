/*
 * Checks that ProgressLineSplitter gives the same lines however the bytes are divided into reads.
 * The table pairs chunks with expected lines, and linesFrom runs each case through a new splitter,
 * feeding the chunks in order and then finishing.
 */
#include <gtest/gtest.h>

#include "Core/GitEngine/ProgressLineSplitter.h"

#include <QStringList>

namespace {

QStringList linesFrom(const QList<QByteArray>& chunks) {
    QStringList lines;
    const auto collect = [&](const QString& line) { lines.append(line); };
    ProgressLineSplitter splitter;
    for (const QByteArray& chunk : chunks) splitter.feed(chunk, collect);
    // Has to come after the last chunk: it hands over text no line end has closed, such as "two"
    // in "one\ntwo".
    splitter.finish(collect);
    return lines;
}

} // namespace

TEST(ProgressLineSplitter, CutsChunksIntoTrimmedLines) {
    struct Case { const char* name; QList<QByteArray> chunks; QStringList lines; };
    const QStringList twoUpdates{"Receiving objects:  50% (1/2)", "Receiving objects: 100% (2/2)"};
    for (const Case& c : {
             // A lone carriage return ends a line as well, since git redraws its progress with it.
             Case{"two updates in one read", {"Receiving objects:  50% (1/2)\rReceiving objects: 100% (2/2)\r"}, twoUpdates},
             Case{"cut inside a word", {"Receiving objects:  50% (1/2)\rReceiv", "ing objects: 100% (2/2)\r"}, twoUpdates},
             Case{"cut at every byte", {"Rec", "e", "iving objects:  50% (1/2)", "\r", "Receiving objects: 100% (2/2)\r"},
                  twoUpdates},
             Case{"last line without an end", {"one\ntwo"}, {"one", "two"}},
             Case{"CR LF, blank and padded lines", {"  one  \r\n\n   \r\t two\t\r\n"}, {"one", "two"}},
             Case{"character cut in two by a read", {"caf\xc3", "\xa9 ok\n"}, {QString::fromUtf8("caf\xc3\xa9 ok")}},
             Case{"invalid bytes", {"bad \xff byte\n"}, {QString::fromUtf8("bad \xef\xbf\xbd byte")}},
             Case{"nothing", {}, {}},
             Case{"only line ends", {"\r\n\r\n", "\n"}, {}},
         }) {
        EXPECT_EQ(linesFrom(c.chunks), c.lines) << c.name;
    }
}
