// The line-number gutters of the views that show a file's text or git's output number git's lines: a lone
// carriage return, U+2028, U+2029, a form feed or a vertical tab stays inside its line, so each gutter shows
// as many numbers as git counts lines, and line n of git's text stands beside number n.

#include "ConflictResolverTestSupport.h"

#include "UI/ConflictResolution/StagePreviewEdit.h"
#include "UI/RefSheets/GitTransferOutputSheet.h"
#include "UI/RefSheets/TransferLogView.h"

#include <QFile>
#include <QTextBlock>

#include <functional>
#include <numeric>

namespace {

// A line of each odd kind, every line led by a word of its own; ours ends in CR LF lines, theirs without a
// final line feed.
const QByteArray stageBase = "head\nform\ffeed\nvertical\vtab\nmiddle\nend\n";
const QByteArray stageOurs =
    "head\r\nform\ffeed\r\nvertical\vtab\r\nours\rlone CR\r\nline\xe2\x80\xa8separator\r\nend\r\n";
const QByteArray stageTheirs = "head\nform\ffeed\nvertical\vtab\ntheirs\xe2\x80\xa9paragraph\nend";

// What a gutter shows and the lines it should show, top to bottom.
struct Gutter {
    QList<int> numbers;
    QStringList rows;       // the text of each row (block) of the view
    QStringList gitLines;   // git's lines, as git counts them
};

QList<int> oneTo(qsizetype count) {
    QList<int> numbers(count);
    std::iota(numbers.begin(), numbers.end(), 1);
    return numbers;
}

QStringList rowTexts(const QPlainTextEdit& view) {
    QStringList rows;
    for (QTextBlock block = view.document()->begin(); block.isValid(); block = block.next()) rows.append(block.text());
    return rows;
}

// The word a line starts with: its letters and spaces up to the first other character.
QString leadingWord(const QString& line) {
    qsizetype end = 0;
    while (end < line.size() && line[end].isLetter()) ++end;
    return line.left(end);
}

}  // namespace

class GitLineGuttersTest : public ConflictResolverTest {
protected:
    // Git's own count of the lines of a stage: the lines `git diff --numstat` counts as added to an empty file.
    int gitLineCount(const QString& stageSpec) const {
        const QString empty = repo.git({"hash-object", "-w", "--stdin"}, QByteArray());
        const QString numstat = repo.git({"diff", "--numstat", empty, stageSpec});
        return numstat.section(u'\t', 0, 0).toInt();
    }

    Gutter stagePreview(const char* objectName, const QString& stageSpec) {
        if (!sheet) {
            mergeConflict("notes.txt", stageBase, stageOurs, stageTheirs);
            openSheet("notes.txt");
            sheet->session().setMode(ConflictResolverSession::Mode::fullEditor);
            QTest::qWait(20);
        }
        auto* preview = find<StagePreviewEdit>(QString::fromLatin1(objectName));
        if (!preview) return {};
        // Git's lines from git's own text of the stage, split where git splits them; a count from git too.
        QStringList lines = QString::fromUtf8(repo.runGit({"show", stageSpec}).standardOutput).split(u'\n');
        if (lines.last().isEmpty()) lines.removeLast();
        EXPECT_EQ(lines.size(), gitLineCount(stageSpec)) << objectName;
        return {preview->visibleLineNumbers(), rowTexts(*preview), lines};
    }

    // Pushes to a bare remote whose hook prints one line holding every odd character and shows the
    // transfer's output.
    Gutter transferLog() {
        if (sheet) {
            sheet.reset();
            repo.git({"merge", "--abort"});
        }
        TempRepo remote(TempRepo::Kind::bare);
        remote.writeFile("hooks/pre-receive",
                         "#!/bin/sh\nprintf 'hook\\fform feed\\vvertical tab\\342\\200\\250after LS\\342\\200\\251after PS\\n' >&2\n");
        QFile::setPermissions(remote.filePath("hooks/pre-receive"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        repo.commitFile("a.txt", "one\n", "First");
        repo.addRemote("origin", remote.path());
        repo.git({"push", "-u", "origin", "main"});
        repo.commitFile("a.txt", "two\n", "Second");
        refreshAndWait(*store);

        GitTransferOutputSheet output(*store);
        output.resize(900, 700);
        output.show();
        store->performRemoteAction(QStringLiteral("Push"));
        const bool ended = waitFor([&] {
            const auto& transfer = store->activeTransferOperation();
            return transfer && transfer->status != GitTransferOperationState::Status::running;
        });
        EXPECT_TRUE(ended);
        auto* view = output.findChild<TransferLogView*>("transferLog");
        if (!ended || !view) return {};
        const QStringList logLines = store->activeTransferOperation()->logLines;
        EXPECT_EQ(logLines.filter("hook").size(), 1) << logLines.join('\n').toStdString();
        QTest::qWait(20);
        return {view->visibleLineNumbers(), rowTexts(*view), logLines};
    }
};

TEST_F(GitLineGuttersTest, EachGutterNumbersGitsLines) {
    struct Site {
        const char* name;
        std::function<Gutter()> show;
    };
    const QList<Site> sites{
        {"base stage preview", [&] { return stagePreview("baseStagePreview", ":1:notes.txt"); }},
        {"ours stage preview (CR LF)", [&] { return stagePreview("oursStagePreview", ":2:notes.txt"); }},
        {"theirs stage preview (no final line feed)", [&] { return stagePreview("theirsStagePreview", ":3:notes.txt"); }},
        {"transfer log", [&] { return transferLog(); }},
    };
    for (const Site& site : sites) {
        SCOPED_TRACE(site.name);
        const Gutter gutter = site.show();
        EXPECT_FALSE(gutter.gitLines.isEmpty());
        EXPECT_EQ(gutter.numbers, oneTo(gutter.gitLines.size()));
        if (gutter.rows.size() != gutter.gitLines.size()) {
            ADD_FAILURE() << "rows: " << gutter.rows.join(u'|').toStdString();
            continue;
        }
        for (qsizetype index = 0; index < gutter.rows.size(); ++index) {
            // Line n of git's text is row n, whole: it starts as git's line does and is as long.
            EXPECT_EQ(leadingWord(gutter.rows[index]), leadingWord(gutter.gitLines[index])) << index;
            QString gitLine = gutter.gitLines[index];
            if (gitLine.endsWith(u'\r')) gitLine.chop(1);
            EXPECT_EQ(gutter.rows[index].size(), gitLine.size()) << index;
        }
    }
}
