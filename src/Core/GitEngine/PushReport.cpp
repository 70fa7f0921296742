#include "Core/GitEngine/PushReport.h"

#include "Core/GitEngine/GitCLIError.h"
#include "Core/GitEngine/GitOutputText.h"
#include "Core/GitEngine/RepositoryActor.h"

namespace {

// Git's porcelain report: per URL a line "To <url>", then a line "<flag>\t<from>:<to>\t<summary>" per ref (and
// "Done" when nothing failed, which a failure after the transfer leaves out). Flags: "=" already there, "!"
// rejected, anything else updated. A URL took the push when it reported refs and rejected none.
struct PorcelainReport {
    int urlsTaken = 0;
    bool sentAnything = false;
    QStringList rejections;  // "<url>: <from>:<to> <summary>", as git words the reason
};

PorcelainReport readPorcelain(const QString& output) {
    PorcelainReport report;
    QString url;
    bool urlReported = false;
    bool urlRejected = false;
    const auto closeURL = [&] {
        if (urlReported && !urlRejected) ++report.urlsTaken;
        urlReported = urlRejected = false;
    };
    for (const QStringView line : GitOutputText::nonEmptyLines(output)) {
        if (line.startsWith(u"To ")) {
            closeURL();
            url = line.mid(3).toString();
        } else if (line.size() > 2 && line[1] == u'\t') {
            urlReported = true;
            if (line[0] == u'!') {
                urlRejected = true;
                report.rejections.append(url + QStringLiteral(": ") + line.mid(2).toString().replace(u'\t', u' '));
            } else if (line[0] != u'=') {
                report.sentAnything = true;
            }
        }
    }
    closeURL();
    return report;
}

int pushURLCount(const RepositoryActor& actor, const QString& remote) {
    if (remote.isEmpty()) return 0;
    const GitCLIResult urls = actor.cli().run({"remote", "get-url", "--push", "--all", remote}, actor.repositoryURL(),
                                              {.allowNonZeroExit = true});
    return urls.exitCode == 0 ? int(GitOutputText::nonEmptyLines(urls.stdout).size()) : 0;
}

QString commandText(const QStringList& arguments) { return QStringLiteral("git ") + arguments.join(u' '); }

}  // namespace

bool runJudgedPush(const RepositoryActor& actor, const QStringList& arguments, const QString& remote,
                   const std::function<void(const QString&)>& onProgress) {
    QStringList porcelain = arguments;
    porcelain.insert(porcelain.indexOf(QStringLiteral("push")) + 1, QStringLiteral("--porcelain"));
    const GitRunOptions options{.allowNonZeroExit = true};
    const GitCLIResult run = onProgress ? actor.cli().runStreaming(porcelain, actor.repositoryURL(), onProgress, options)
                                        : actor.cli().run(porcelain, actor.repositoryURL(), options);
    const PorcelainReport report = readPorcelain(run.stdout);
    if (run.exitCode == 0 && report.rejections.isEmpty()) return report.sentAnything;
    if (report.rejections.isEmpty() && report.urlsTaken > 0 && report.urlsTaken == pushURLCount(actor, remote))
        return report.sentAnything;
    // The refused refs first, in git's words; with none, some URL was not reached.
    QStringList lines = report.rejections;
    if (report.urlsTaken > 0 && report.rejections.isEmpty())
        lines.append(QStringLiteral("Git stopped after pushing to %1 of the push URLs:").arg(report.urlsTaken));
    lines.append(run.stderr.trimmed());
    throw GitCLIError::nonZeroExit(commandText(porcelain), run.exitCode ? run.exitCode : 1, lines.join(u'\n'));
}
