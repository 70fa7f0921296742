#include "Core/GitEngine/PushReport.h"

#include "Core/GitEngine/GitCLIError.h"
#include "Core/GitEngine/GitOutputText.h"
#include "Core/GitEngine/RepositoryActor.h"

#include <algorithm>

namespace {

// Git's porcelain report: per URL a line "To <url>", then a line "<flag>\t<from>:<to>\t<summary>" per ref (and
// "Done" when nothing failed, which a failure after the transfer leaves out). Flags: "=" already there, "!"
// rejected, anything else updated. A URL took the push when it reported refs and rejected none.
struct URLReport {
    QString url;  // as git shows it, without its user-info
    bool reported = false;
    struct Rejection {
        QString line;  // "<url>: <from>:<to> <summary>", as git words the reason
        QString to;
        QString summary;
    };
    QList<Rejection> rejections;
};

struct PorcelainReport {
    QList<URLReport> urls;
    bool sentAnything = false;

    int urlsTaken() const {
        return int(std::count_if(urls.cbegin(), urls.cend(),
                                 [](const URLReport& url) { return url.reported && url.rejections.isEmpty(); }));
    }
    QStringList rejections() const {
        QStringList lines;
        for (const URLReport& url : urls)
            for (const URLReport::Rejection& rejection : url.rejections) lines.append(rejection.line);
        return lines;
    }
};

PorcelainReport readPorcelain(const QString& output) {
    PorcelainReport report;
    for (const QStringView line : GitOutputText::nonEmptyLines(output)) {
        if (line.startsWith(u"To ")) {
            report.urls.append(URLReport{.url = line.mid(3).toString(), .reported = false, .rejections = {}});
        } else if (line.size() > 2 && line[1] == u'\t' && !report.urls.isEmpty()) {
            URLReport& url = report.urls.last();
            url.reported = true;
            if (line[0] == u'!') {
                const QStringView fields = line.mid(2);
                const qsizetype tab = fields.indexOf(u'\t');
                const QStringView refs = tab < 0 ? fields : fields.first(tab);
                const qsizetype colon = refs.lastIndexOf(u':');
                url.rejections.append({.line = url.url + QStringLiteral(": ") + fields.toString().replace(u'\t', u' '),
                                       .to = (colon < 0 ? refs : refs.mid(colon + 1)).toString(),
                                       .summary = tab < 0 ? QString() : fields.mid(tab + 1).toString()});
            } else if (line[0] != u'=') {
                report.sentAnything = true;
            }
        }
    }
    return report;
}

QStringList pushURLs(const RepositoryActor& actor, const QString& remote) {
    if (remote.isEmpty()) return {};
    const GitCLIResult urls = actor.cli().run({"remote", "get-url", "--push", "--all", "--end-of-options", remote},
                                              actor.repositoryURL(), {.allowNonZeroExit = true});
    if (urls.exitCode != 0) return {};
    QStringList listed;
    for (const QStringView url : GitOutputText::nonEmptyLines(urls.stdout)) listed.append(url.toString());
    return listed;
}

// Whether the push URL `url` holds, at `held.remoteRef`, a commit that contains `held.tip`: asked of the URL
// itself, since a remote-tracking ref follows only the remote's fetch URL.
bool urlContains(const RepositoryActor& actor, const QString& url, const BehindIsHeld& held) {
    const GitRunOptions reading{.allowNonZeroExit = true};
    const GitCLIResult listed =
        actor.cli().run({"ls-remote", "--end-of-options", url, held.remoteRef}, actor.repositoryURL(), reading);
    if (listed.exitCode != 0) return false;
    for (const QStringView line : GitOutputText::nonEmptyLines(listed.stdout)) {
        const qsizetype tab = line.indexOf(u'\t');
        if (tab < 0 || line.mid(tab + 1) != held.remoteRef) continue;
        return actor.cli()
                   .run({"merge-base", "--is-ancestor", held.tip, line.first(tab).toString()}, actor.repositoryURL(),
                        reading)
                   .exitCode == 0;
    }
    return false;
}

// Takes back the rejections of each URL that refused only `held.remoteRef` as a non-fast-forward while it
// holds a commit containing `held.tip`. Git reports the URLs in the order they are configured; where its
// report names another number of URLs than are configured, nothing is taken back.
void takeBackRejectionsOfHeldURLs(const RepositoryActor& actor, const QString& remote, const BehindIsHeld& held,
                                  PorcelainReport& report) {
    const QStringList configured = pushURLs(actor, remote);
    if (configured.size() != report.urls.size()) return;
    for (qsizetype index = 0; index < report.urls.size(); ++index) {
        URLReport& url = report.urls[index];
        if (url.rejections.isEmpty()) continue;
        const bool onlyBehind = std::all_of(url.rejections.cbegin(), url.rejections.cend(),
                                            [&](const URLReport::Rejection& rejection) {
                                                return rejection.to == held.remoteRef &&
                                                       rejection.summary.contains(u"non-fast-forward");
                                            });
        if (onlyBehind && urlContains(actor, configured[index], held)) url.rejections.clear();
    }
}

QString commandText(const QStringList& arguments) { return QStringLiteral("git ") + arguments.join(u' '); }

}  // namespace

bool runJudgedPush(const RepositoryActor& actor, const QStringList& arguments, const QString& remote,
                   const std::function<void(const QString&)>& onProgress, const std::optional<BehindIsHeld>& behindIsHeld) {
    QStringList porcelain = arguments;
    porcelain.insert(porcelain.indexOf(QStringLiteral("push")) + 1, QStringLiteral("--porcelain"));
    const GitRunOptions options{.allowNonZeroExit = true};
    const GitCLIResult run = onProgress ? actor.cli().runStreaming(porcelain, actor.repositoryURL(), onProgress, options)
                                        : actor.cli().run(porcelain, actor.repositoryURL(), options);
    PorcelainReport report = readPorcelain(run.stdout);
    if (behindIsHeld) takeBackRejectionsOfHeldURLs(actor, remote, *behindIsHeld, report);
    const QStringList rejections = report.rejections();
    if (run.exitCode == 0 && rejections.isEmpty()) return report.sentAnything;
    const int urlsTaken = report.urlsTaken();
    if (rejections.isEmpty() && urlsTaken > 0 && urlsTaken == pushURLs(actor, remote).size())
        return report.sentAnything;
    // The refused refs first, in git's words; with none, some URL was not reached.
    QStringList lines = rejections;
    if (urlsTaken > 0 && rejections.isEmpty())
        lines.append(QStringLiteral("Git stopped after pushing to %1 of the push URLs:").arg(urlsTaken));
    lines.append(run.stderr.trimmed());
    throw GitCLIError::nonZeroExit(commandText(porcelain), run.exitCode ? run.exitCode : 1, lines.join(u'\n'));
}
