/*
 * Two stateless rules: a scan of the jobs for the first unsuccessful one, and a single pass over a
 * log that copies whatever is not a terminal sequence.
 */
#include "Core/State/CIRules.h"

namespace CIRules {

std::optional<CIJobInfo> failedLikeJob(const QList<CIJobInfo>& jobs) {
    if (jobs.isEmpty()) return std::nullopt;
    for (const CIJobInfo& job : jobs) {
        // The status counts only while there is no conclusion, so a job with status "completed"
        // and conclusion "failure" is matched by its conclusion.
        const QString key = job.conclusion.value_or(job.status).toLower();
        if (key == u"failure" || key == u"failed" || key == u"timed_out" || key == u"cancelled" || key == u"canceled")
            return job;
    }
    return jobs.first();
}

QString withoutTerminalEscapes(QStringView log) {
    const auto isParameter = [](QChar c) { return (c >= u'0' && c <= u'9') || c == u';' || c == u'?'; };
    const auto isLetter = [](QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); };
    QString cleaned;
    cleaned.reserve(log.size());
    qsizetype index = 0;
    while (index < log.size()) {
        if (log[index] == u'\x1b' && index + 1 < log.size() && log[index + 1] == u'[') {
            qsizetype end = index + 2;
            while (end < log.size() && isParameter(log[end])) ++end;
            // Only a sequence closed by a letter is skipped: ESC[31m goes whole, while for a
            // cut-off ESC[31 the escape is copied and the scan resumes at the "[".
            if (end < log.size() && isLetter(log[end])) {
                index = end + 1;
                continue;
            }
        }
        cleaned.append(log[index]);
        ++index;
    }
    return cleaned;
}

}  // namespace CIRules
