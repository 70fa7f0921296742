// Every way the resolver resolves a file gives the bytes plain git writes for the same resolution in a
// twin repository: block choices as `git merge-file` makes them of the stages git checks out, whole sides
// and loaded stages as `git checkout` writes them, whatever line endings, settings and filters apply.
#include "ConflictResolverTestSupport.h"

#include "support/TempRepo.h"

#include <QDir>

namespace {

struct ResolvedFileRow {
    const char* what;
    QByteArray attributes;          // the committed .gitattributes; none when empty
    QList<QStringList> settings{};  // `git config` arguments
    QByteArray lineEnd = "\n";      // of the committed sides
    bool finalLineEnd = true;
    QByteArray prefix{};            // before the first line
};

void PrintTo(const ResolvedFileRow& row, std::ostream* stream) { *stream << row.what; }

const ResolvedFileRow resolvedFileRows[] = {
    {"eol=crlf", "f.txt eol=crlf\n"},
    {"eol=crlf without a final newline", "f.txt eol=crlf\n", {}, "\n", false},
    {"eol=lf over CR LF", "f.txt eol=lf\n", {}, "\r\n"},
    {"text=auto and core.eol=crlf", "* text=auto\n", {{"core.eol", "crlf"}}},
    {"core.autocrlf=true", "", {{"core.autocrlf", "true"}}},
    {"core.autocrlf=true without a final newline", "", {{"core.autocrlf", "true"}}, "\n", false},
    {"a smudge filter", "f.txt filter=upper\n", {{"filter.upper.smudge", "tr a-z A-Z"}, {"filter.upper.clean", "tr A-Z a-z"}}},
    {"LF without a final newline", "", {}, "\n", false},
    {"CR LF without a final newline", "", {}, "\r\n", false},
    {"a byte order mark", "", {}, "\n", true, "\xEF\xBB\xBF"},
};

// A side of the file: two conflicts, the second on its last line.
QByteArray resolvedFileSide(const ResolvedFileRow& row, const char* second, const char* last) {
    const QByteArrayList lines{"a", second, "c", "d", "e", "f", "g", last};
    return row.prefix + lines.join(row.lineEnd) + (row.finalLineEnd ? row.lineEnd : QByteArray());
}

// Sets `repo` up as the row says and leaves git's merge conflict in "f.txt".
void mergeRowConflict(const TempRepo& repo, const ResolvedFileRow& row) {
    for (const QStringList& setting : row.settings) repo.git(QStringList{"config"} + setting);
    if (!row.attributes.isEmpty()) repo.commitFile(".gitattributes", row.attributes, "attributes");
    repo.commitFile("f.txt", resolvedFileSide(row, "b", "h"), "base");
    repo.createBranch("other");
    repo.commitFile("f.txt", resolvedFileSide(row, "ours 1", "ours 2"), "ours");
    repo.checkout("other");
    repo.commitFile("f.txt", resolvedFileSide(row, "theirs 1", "theirs 2"), "theirs");
    repo.checkout("main");
    ASSERT_NE(repo.runGit({"merge", "other"}).exitCode, 0);
}

// What plain git writes for each resolution, in a repository of its own.
struct GitsResolutions {
    QByteArray stages[3];  // base, ours, theirs as `git checkout-index` writes them
    QByteArray mergedOurs, mergedTheirs, mergedUnion;
    QByteArray checkedOutOurs, checkedOutTheirs;
};

GitsResolutions resolvedByGit(const ResolvedFileRow& row) {
    TempRepo twin;
    mergeRowConflict(twin, row);
    GitsResolutions git;
    const QString temporaries = twin.git({"checkout-index", "--stage=all", "--temp", "--", "f.txt"});
    const QStringList names = temporaries.section(u'\t', 0, 0).split(u' ');
    for (int stage = 0; stage < 3; ++stage) git.stages[stage] = twin.readFile(names.value(stage));
    const auto merged = [&](const char* favour) {
        return twin.runGit({"merge-file", "-p", QString::fromLatin1(favour), names[1], names[0], names[2]}).standardOutput;
    };
    git.mergedOurs = merged("--ours");
    git.mergedTheirs = merged("--theirs");
    git.mergedUnion = merged("--union");
    twin.git({"checkout", "--ours", "--", "f.txt"});
    git.checkedOutOurs = twin.readFile("f.txt");
    twin.git({"checkout", "--theirs", "--", "f.txt"});
    git.checkedOutTheirs = twin.readFile("f.txt");
    return git;
}

}  // namespace

class ResolvedFilesMatchGit : public ConflictResolverTest, public testing::WithParamInterface<ResolvedFileRow> {};

TEST_P(ResolvedFilesMatchGit, EveryResolutionWritesWhatGitWrites) {
    const ResolvedFileRow& row = GetParam();
    const GitsResolutions git = resolvedByGit(row);
    mergeRowConflict(repo, row);
    refreshAndWait(*store);
    ASSERT_EQ(git.checkedOutOurs, git.stages[1]) << "the twin's own two ways agree";

    const auto everyBlock = [](ConflictResolutionChoice choice) {
        return [choice](ConflictResolverSession& session) {
            for (int index = 0; index < session.segments().size(); ++index)
                if (std::holds_alternative<ConflictBlock>(session.segments()[index].content))
                    session.chooseForBlock(choice, index);
        };
    };
    const auto loadButton = [this](const char* name) {
        return [this, name](ConflictResolverSession& session) {
            session.setMode(ConflictResolverSession::Mode::fullEditor);
            auto* button = find<QPushButton>(QString::fromLatin1(name));
            ASSERT_TRUE(button) << name;
            button->click();
        };
    };
    struct Resolution {
        const char* what;
        std::function<void(ConflictResolverSession&)> resolve;
        QByteArray expected;
    };
    const Resolution resolutions[] = {
        {"every block ours", everyBlock(ConflictResolutionChoice::ours), git.mergedOurs},
        {"every block theirs", everyBlock(ConflictResolutionChoice::theirs), git.mergedTheirs},
        {"every block both", everyBlock(ConflictResolutionChoice::both), git.mergedUnion},
        {"every block custom, untouched", everyBlock(ConflictResolutionChoice::custom), git.mergedOurs},
        {"Use Ours (:2)", [](ConflictResolverSession& session) { session.useStage(true); }, git.checkedOutOurs},
        {"Use Theirs (:3)", [](ConflictResolverSession& session) { session.useStage(false); }, git.checkedOutTheirs},
        {"Load Theirs", loadButton("loadTheirsButton"), git.checkedOutTheirs},
        {"Load Base", loadButton("loadBaseButton"), git.stages[0]},
    };
    openSheet("f.txt");
    ConflictResolverSession& session = sheet->session();
    const auto resolveAfresh = [&](const Resolution& resolution) {
        session.setMode(ConflictResolverSession::Mode::visual3Way);
        session.syncFromDocument();  // every resolution starts from the file as loaded
        resolution.resolve(session);
    };
    for (const Resolution& resolution : resolutions) {
        resolveAfresh(resolution);
        EXPECT_EQ(session.finalContentToSave().toUtf8(), resolution.expected) << resolution.what;
    }
    // The file saved holds exactly those bytes.
    resolveAfresh(resolutions[2]);
    saveResolution();
    EXPECT_EQ(repo.readFile("f.txt"), resolutions[2].expected) << resolutions[2].what;
}

INSTANTIATE_TEST_SUITE_P(LineEndingsFiltersAndMarks, ResolvedFilesMatchGit, testing::ValuesIn(resolvedFileRows));
