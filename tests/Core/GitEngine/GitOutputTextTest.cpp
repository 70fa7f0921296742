#include "Core/GitEngine/GitOutputText.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

namespace {

// Small outputs take Qt's own decoder and outputs of several megabytes a buffer of their own; both roads must
// give exactly what QString::fromUtf8 gives, whatever bytes git printed.
TEST(GitOutputTextDecoded, DecodesSmallAndLargeOutputsLikeQtsOwnDecoder) {
    const QList<QByteArray> samples{
        QByteArray("plain ascii\n"),
        QByteArray("caf\xc3\xa9 \xe2\x80\x94 \xf0\x9f\x9a\x80 emoji\n"),
        QByteArray("\xef\xbb\xbfstarts with a byte order mark"),
        QByteArray("invalid \xff\xfe bytes and a cut sequence \xe2\x80"),
        QByteArray("nul\0inside", 10),
    };
    for (const QByteArray& sample : samples) {
        EXPECT_EQ(GitOutputText::decoded(sample), QString::fromUtf8(sample)) << sample.toHex().toStdString();

        QByteArray large;
        while (large.size() < (5 << 20)) large += sample;
        const QString text = GitOutputText::decoded(large);
        EXPECT_EQ(text, QString::fromUtf8(large)) << "large " << sample.toHex().toStdString();
        EXPECT_EQ(text.constData()[text.size()], QChar(u'\0'));
    }
    EXPECT_TRUE(GitOutputText::decoded({}).isEmpty());
}

}  // namespace
