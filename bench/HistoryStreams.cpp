/*
 * Generates synthetic histories as text for git fast-import, entirely in memory. A writer appends
 * commits and refs to one buffer and hands out consecutive marks. The two generators keep the
 * marks of their branch tips and pass them back as parents, so a parent is written before its
 * children. Each pass of their loops draws from the writer's seeded random generator and adds
 * exactly one commit. The order and number of draws therefore shape everything that follows, and
 * one additional draw changes the rest of the history. Refs are placed along the way or at the
 * end, before the buffer is taken out.
 */
#include "HistoryStreams.h"

#include <utility>
#include <random>
#include <vector>

namespace HistoryStreams {

namespace {

// Writes commits one by one into a fast-import stream: a mark per commit, one changed file, parents by
// mark (0 for none).
class StreamWriter {
public:
    // Reserves 64 MiB at once, so the many small appends rarely have to move the buffer.
    StreamWriter(unsigned seed, qint64 startTime) : m_random(seed), m_time(startTime) { m_stream.reserve(64 << 20); }

    // Consumes one draw whatever the outcome. The remainder is 0 to 99, so 30 is met by 0 to 29.
    bool chance(int percent) { return int(m_random() % 100) < percent; }
    unsigned next() { return unsigned(m_random()); }
    // The mark the next commit will get. Marks start at 1, which leaves 0 free to mean "no
    // commit".
    int nextMark() const { return m_nextMark; }

    int commit(const QByteArray& ref, const std::vector<int>& parents, const QByteArray& subject) {
        const int mark = m_nextMark++;
        const int author = int(m_random() % 40);
        // The clock moves on by 60 to 3659 seconds per commit, so a commit is always later than
        // its parents. The line is built once and used for author and committer alike, so both
        // carry the same time.
        const QByteArray ident = "Developer " + QByteArray::number(author) + " <dev" + QByteArray::number(author) +
                                 "@example.org> " + QByteArray::number(m_time += 60 + m_random() % 3600) + " +0200\n";
        // The final message must be complete before the header is written, since fast-import reads
        // exactly the announced number of bytes after "data".
        QByteArray message = subject + "\n";
        if (chance(30)) message += "\nA body that explains the change\nover two lines.\n";
        // The mark makes each content different, so every commit really changes its file.
        const QByteArray content = "content " + QByteArray::number(mark) + "\n";
        m_stream += "commit " + ref + "\nmark :" + QByteArray::number(mark) + "\nauthor " + ident + "committer " +
                    ident + "data " + QByteArray::number(message.size()) + "\n" + message;
        // The first parent must be written as "from" and the others as "merge". A root commit has
        // no such line, which works because its branch does not exist yet; on an existing branch
        // fast-import would continue from the current tip.
        for (size_t index = 0; index < parents.size(); ++index)
            if (parents[index] > 0)
                m_stream += (index == 0 ? "from :" : "merge :") + QByteArray::number(parents[index]) + "\n";
        // The changes rotate over 20 file names: mark 45 writes file5.txt.
        m_stream += "M 100644 inline file" + QByteArray::number(mark % 20) + ".txt\ndata " +
                    QByteArray::number(content.size()) + "\n" + content + "\n";
        return mark;
    }

    // Moves or creates a ref without using up a mark. The commit with this mark must already be in
    // the stream.
    void pointRef(const QByteArray& ref, int mark) {
        m_stream += "reset " + ref + "\nfrom :" + QByteArray::number(mark) + "\n\n";
    }

    // Moves the buffer out, so this must be the last call on a writer.
    QByteArray take() { return std::move(m_stream); }

private:
    std::mt19937 m_random;
    qint64 m_time;
    int m_nextMark = 1;
    QByteArray m_stream;
};

// An open topic: the number names its ref, and the tip is the mark its next commit or its merge
// uses as parent.
struct Topic {
    int number;
    int tip;
};

QByteArray topicRef(int number) { return "refs/heads/topic/" + QByteArray::number(number); }

// Merges `count` topics picked at random (an octopus when more than one) into main and closes them; returns
// main's new tip.
int mergeIntoMain(StreamWriter& writer, int mainTip, std::vector<Topic>& topics, size_t count) {
    // Main's tip goes first, so main stays the first-parent line.
    std::vector<int> parents = {mainTip};
    QByteArray subject = "Merge";
    // Stops early when the topics run out: asked for 12 with 5 open, it merges 5. Erasing each
    // pick keeps a topic from being a parent twice.
    for (size_t merged = 0; merged < count && !topics.empty(); ++merged) {
        const size_t index = writer.next() % topics.size();
        parents.push_back(topics[index].tip);
        subject += " topic/" + QByteArray::number(topics[index].number);
        topics.erase(topics.begin() + std::ptrdiff_t(index));
    }
    return writer.commit("refs/heads/main", parents, subject);
}

}  // namespace

QByteArray topics() {
    constexpr int commitCount = 120000;
    StreamWriter writer(20240501, 1500000000);
    int mainTip = 0;
    std::vector<Topic> topics;
    int nextTopic = 1;
    int mainCommits = 0;
    // Every pass writes one commit, so the loop ends with marks 1 to 120000 used.
    while (writer.nextMark() <= commitCount) {
        // Each chance applies only to what the earlier branches left over. With 1 to 15 topics
        // open, about 3% of commits start a topic, 3.9% merge, 33% change main and 60% work on a
        // topic.
        if (mainTip == 0 || (topics.size() < 16 && writer.chance(3))) {
            if (mainTip == 0) {
                mainTip = writer.commit("refs/heads/main", {}, "Initial commit");
                continue;
            }
            const int number = nextTopic++;
            topics.push_back({number, writer.commit(topicRef(number), {mainTip}, "Start topic " + QByteArray::number(number))});
        } else if (!topics.empty() && writer.chance(4)) {
            // Merge one finished topic (now and then two at once, an octopus) into main.
            mainTip = mergeIntoMain(writer, mainTip, topics, topics.size() > 2 && writer.chance(10) ? 2 : 1);
            ++mainCommits;
        } else if (topics.empty() || writer.chance(35)) {
            // The subject is built before the commit takes its mark, so the number in it is the
            // commit's own mark.
            mainTip = writer.commit("refs/heads/main", {mainTip}, "Change " + QByteArray::number(writer.nextMark()));
            // A plain change that brings the count to 800 is tagged v2.
            if (++mainCommits % 400 == 0) writer.pointRef("refs/tags/v" + QByteArray::number(mainCommits / 400), mainTip);
        } else {
            // A reference, so the new tip is stored in the list. The list cannot be empty here, as
            // the branch above takes that case.
            Topic& topic = topics[writer.next() % topics.size()];
            topic.tip = writer.commit(topicRef(topic.number), {topic.tip},
                                      "Work " + QByteArray::number(writer.nextMark()) + " on topic " +
                                          QByteArray::number(topic.number));
        }
    }
    // Branches that were merged keep their refs, like an untidy real repository; remote-tracking branches
    // point a little behind.
    writer.pointRef("refs/remotes/origin/main", mainTip - 50);
    // Only topics still open are left in the list; those with even numbers get a remote-tracking
    // ref at their tip.
    for (const Topic& topic : topics)
        if (topic.number % 2 == 0) writer.pointRef("refs/remotes/origin/topic/" + QByteArray::number(topic.number), topic.tip);
    return writer.take();
}

QByteArray wideProject() {
    constexpr int commitCount = 85000;
    constexpr size_t mostOpenTopics = 300;
    StreamWriter writer(20261219, 1200000000);
    // Both long-lived lines exist before the loop, as marks 1 and 2, so every branch below has
    // valid parents.
    int mainTip = writer.commit("refs/heads/main", {}, "Initial commit");
    int maintTip = writer.commit("refs/heads/maint", {mainTip}, "Start the maintenance line");
    std::vector<Topic> topics;
    int nextTopic = 1;
    int mainCommits = 0;
    while (writer.nextMark() <= commitCount) {
        // One roll is compared with rising limits, so the shares are the gaps between them: 30 to
        // 39 is 1% merges, 150 and up is 85% topic work. At 300 open topics, rolls below 30 fall
        // through to the merge branch and raise its share to 4%, which brings the number down
        // again.
        const unsigned roll = writer.next() % 1000;
        if (topics.size() < mostOpenTopics && roll < 30) {
            // Most topics start from main; fixes start from the maintenance line.
            const int number = nextTopic++;
            const int base = writer.chance(20) ? maintTip : mainTip;
            topics.push_back({number, writer.commit(topicRef(number), {base}, "Start topic " + QByteArray::number(number))});
        } else if (!topics.empty() && roll < 40) {
            // Finished topics are merged into main, now and then a dozen at once.
            mainTip = mergeIntoMain(writer, mainTip, topics, writer.chance(15) ? 2 + writer.next() % 11 : 1);
            ++mainCommits;
        } else if (roll < 42) {
            // Main is the first parent and the maintenance line continues from its own tip
            // afterwards.
            mainTip = writer.commit("refs/heads/main", {mainTip, maintTip}, "Merge branch 'maint'");
        } else if (roll < 52) {
            maintTip = writer.commit("refs/heads/maint", {maintTip}, "Fix " + QByteArray::number(writer.nextMark()));
        } else if (roll < 150 || topics.empty()) {
            // Also takes the high rolls while no topic is open, so the modulo in the last branch
            // never divides by zero.
            mainTip = writer.commit("refs/heads/main", {mainTip}, "Change " + QByteArray::number(writer.nextMark()));
            if (++mainCommits % 200 == 0) writer.pointRef("refs/tags/v" + QByteArray::number(mainCommits / 200), mainTip);
        } else {
            Topic& topic = topics[writer.next() % topics.size()];
            topic.tip = writer.commit(topicRef(topic.number), {topic.tip},
                                      "Work " + QByteArray::number(writer.nextMark()) + " on topic " +
                                          QByteArray::number(topic.number));
        }
    }
    writer.pointRef("refs/remotes/origin/main", mainTip);
    return writer.take();
}

}  // namespace HistoryStreams
