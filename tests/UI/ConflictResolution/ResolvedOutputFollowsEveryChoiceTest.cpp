// The resolver keeps what each block adds to the resolved file per block, so that a choice costs that
// block. Over generated conflicts of many blocks, random choices and edits in random order must leave it
// exactly where a from-scratch reading of the blocks puts it: the bytes saved, whether markers remain, the
// resolved count and every segment's first line; and every block then given git's own side, in random
// order, saves what `git merge-file` writes with that side.
#include "Core/GitEngine/GitParsers+Conflicts.h"
#include "Core/State/StoreTestSupport.h"
#include "UI/ConflictResolution/ConflictResolverSession.h"

#include <QRandomGenerator>

#include <algorithm>

using Choice = ConflictResolutionChoice;
using Segments = ConflictResolverRules::Segments;

namespace {

// The resolved file read afresh from the segments: each part's text, joined with line feeds, a block
// resolved to no line taking no part.
struct FromScratch {
    QString text;
    QList<int> firstLines;  // per segment, the line its text begins on (or the next text begins on)
    int resolved = 0;
};

FromScratch readAfresh(const Segments& segments) {
    FromScratch result;
    int lineFeeds = 0;
    bool anyPart = false;
    for (const auto& segment : segments) {
        QString part;
        bool takesPart = true;
        if (const auto* block = std::get_if<ConflictBlock>(&segment.content)) {
            part = block->writtenText();
            takesPart = hasLines(part);
            result.resolved += block->choice != Choice::unresolved ? 1 : 0;
        } else {
            part = std::get<ConflictFileDocument::ConflictSegment::Common>(segment.content).text().toString();
        }
        const bool joined = anyPart;
        result.firstLines.append(1 + lineFeeds + (joined ? 1 : 0));
        if (!takesPart) continue;
        if (joined) {
            result.text += u'\n';
            ++lineFeeds;
        }
        result.text += part;
        lineFeeds += int(part.count(u'\n'));
        anyPart = true;
    }
    return result;
}

// Generated sides, edited at the same places so that they conflict in several blocks (a side replacing
// the line with a few lines, deleting it, inserting after it or keeping it), in LF or CR LF, with or without
// a final line ending (a side now and then ending otherwise), and git's merge of them.
struct GeneratedConflict {
    QString base, ours, theirs;
    QByteArray conflicted{}, mergedOurs{}, mergedTheirs{}, mergedUnion{};
};

GeneratedConflict generate(QRandomGenerator& random, const TempRepo& scratch) {
    const QString ending = random.bounded(2) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    const int lineCount = random.bounded(6, 60);
    QList<bool> edited;
    for (int line = 0; line < lineCount; ++line) edited.append(random.bounded(4) == 0);
    const bool finalEnding = random.bounded(2);
    const auto side = [&](bool isBase) {
        QStringList lines;
        for (int line = 0; line < lineCount; ++line) {
            const QString kept = QStringLiteral("line %1").arg(line);
            if (isBase || !edited[line]) {
                lines.append(kept);
                continue;
            }
            switch (random.bounded(4)) {
            case 0: break;  // deleted
            case 1: lines << kept << QString(QStringLiteral("xyz").at(random.bounded(3))); break;
            case 2: lines.append(kept); break;
            default:
                for (int count = random.bounded(1, 4); count > 0; --count) lines.append(QString(QStringLiteral("xyz").at(random.bounded(3))));
                break;
            }
        }
        QString text = lines.join(ending);
        // Now and then a side ends the file otherwise than the base.
        if (!text.isEmpty() && finalEnding != (!isBase && random.bounded(4) == 0)) text += ending;
        return text;
    };
    GeneratedConflict conflict{side(true), side(false), side(false)};
    scratch.writeFile("base", conflict.base.toUtf8());
    scratch.writeFile("ours", conflict.ours.toUtf8());
    scratch.writeFile("theirs", conflict.theirs.toUtf8());
    // Half of the files carry the base section inside each block. Git then splits the sides into blocks
    // less finely, so each side is taken over the same blocks.
    const bool withBase = random.bounded(2);
    const auto merged = [&](const char* favour) {
        QStringList arguments{"merge-file", "-p"};
        if (withBase) arguments << QStringLiteral("--diff3");
        if (*favour) arguments << QString::fromLatin1(favour);
        return scratch.runGit(arguments << "ours" << "base" << "theirs").standardOutput;
    };
    conflict.conflicted = merged("");
    conflict.mergedOurs = merged("--ours");
    conflict.mergedTheirs = merged("--theirs");
    conflict.mergedUnion = merged("--union");
    return conflict;
}

using ResolvedOutputFollowsEveryChoice = StoreTest;

}  // namespace

TEST_F(ResolvedOutputFollowsEveryChoice, RandomChoicesInRandomOrderLeaveWhatAFreshReadingGives) {
    TempRepo scratch(TempRepo::Kind::empty);
    QRandomGenerator random(61);
    const QString path = QStringLiteral("generated.txt");
    const QStringList customTexts{QString(), QStringLiteral(""), QStringLiteral("q"), QStringLiteral("q\nr\ns"),
                                  QStringLiteral("<<<<<<< kept"), QStringLiteral("end >>>>>>>")};
    int manyBlocks = 0;
    for (int round = 0; round < 40; ++round) {
        const GeneratedConflict conflict = generate(random, scratch);
        const QString working = QString::fromUtf8(conflict.conflicted);
        WorkspaceStore store;
        ConflictFileDocument document{.path = path, .rawWorkingText = working};
        document.segments = GitParsers::parseConflictMarkers(
            working, {.base = conflict.base, .ours = conflict.ours, .theirs = conflict.theirs});
        store.setActiveConflictDocument(document);
        ConflictResolverSession session(store, path);
        QList<int> blockSegments;
        for (int index = 0; index < session.segments().size(); ++index)
            if (std::holds_alternative<ConflictBlock>(session.segments()[index].content)) blockSegments.append(index);
        if (blockSegments.isEmpty()) continue;
        manyBlocks += blockSegments.size() >= 3 ? 1 : 0;
        const std::string sides = (conflict.base + " | " + conflict.ours + " | " + conflict.theirs).toStdString();

        const auto expectAsReadAfresh = [&](const std::string& step) {
            const FromScratch afresh = readAfresh(session.segments());
            EXPECT_EQ(session.finalContentToSave(), afresh.text) << step << ": " << sides;
            EXPECT_EQ(session.hasUnresolvedMarkers(), ConflictResolverRules::hasUnresolvedMarkers(afresh.text)) << step;
            EXPECT_EQ(session.resolvedCount(), afresh.resolved) << step;
            for (int index = 0; index < afresh.firstLines.size(); ++index)
                ASSERT_EQ(session.output().firstLine(index), afresh.firstLines[index]) << step << ", segment " << index;
        };
        expectAsReadAfresh("as loaded");
        for (int step = 0; step < 30; ++step) {
            // Now and then a position that holds no block, which changes nothing.
            const int segment = random.bounded(8) == 0 ? int(random.bounded(-1, int(session.segments().size()) + 1))
                                                       : blockSegments[random.bounded(blockSegments.size())];
            const Choice choice = allConflictResolutionChoices[random.bounded(int(allConflictResolutionChoices.size()))];
            std::string what;
            switch (random.bounded(6)) {
            case 0: session.setBlockChoice(choice, segment); what = "choice " + rawValue(choice).toStdString(); break;
            case 1: session.clickOursRibbon(segment); what = "ours ribbon"; break;
            case 2: session.clickTheirsRibbon(segment); what = "theirs ribbon"; break;
            case 3: session.chooseForBlock(Choice::custom, segment); what = "edit"; break;
            case 4:
                session.setCustomContent(segment, customTexts[random.bounded(customTexts.size())]);
                what = "typed";
                break;
            default:
                if (random.bounded(4) == 0) session.applyChoiceToAll(choice);
                what = "all " + rawValue(choice).toStdString();
                break;
            }
            expectAsReadAfresh(what + " at " + std::to_string(segment));
            if (testing::Test::HasFailure()) return;
        }

        // Each block given git's side, one after another in random order, writes git's merge with that side.
        struct Side { Choice choice; const QByteArray& merged; };
        for (const Side& side : {Side{Choice::ours, conflict.mergedOurs}, Side{Choice::theirs, conflict.mergedTheirs},
                                 Side{Choice::both, conflict.mergedUnion}}) {
            QList<int> order = blockSegments;
            std::shuffle(order.begin(), order.end(), random);
            for (const int segment : order) session.setBlockChoice(side.choice, segment);
            expectAsReadAfresh("every block " + rawValue(side.choice).toStdString());
            EXPECT_EQ(session.finalContentToSave().toUtf8(), side.merged) << rawValue(side.choice).toStdString() << ": " << sides;
            EXPECT_FALSE(session.hasUnresolvedMarkers());
            EXPECT_EQ(session.resolvedCount(), blockSegments.size());
        }
    }
    EXPECT_GT(manyBlocks, 10) << "the files conflict in several places";
}
