#include "Core/Models/CommitMessageTemplate.h"

#include <QHashFunctions>

#include <array>

namespace {

// QUuid::fromString also takes braces and gives the nil id for text it cannot read, so the canonical
// form is checked here first.
std::optional<QUuid> canonicalUuid(QStringView text) {
    if (text.size() != 36) return std::nullopt;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        const bool hex = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        if (hyphen ? c != u'-' : !hex) return std::nullopt;
    }
    return QUuid::fromString(text);
}

} // namespace

const QList<CommitMessageTemplate>& CommitMessageTemplate::defaults() {
    static const QList<CommitMessageTemplate> templates{
        {QUuid::fromString(u"30000000-0000-0000-0000-000000000001"), "Conventional Commits", "Conventional",
         "Write a Conventional Commit message: '<type>(<scope>): <imperative summary under 50 chars>' followed "
         "by a blank line and 2-3 concise bullet points describing key changes. Valid types: feat, fix, "
         "refactor, perf, style, docs, chore, test.",
         "feat(diff): pin hunk action controls to visible viewport\n\n"
         "- Keep Stage/Discard buttons outside horizontal code scroll\n"
         "- Move Commit Composer above Working Copy file list"},
        {QUuid::fromString(u"30000000-0000-0000-0000-000000000002"), "Concise Imperative", "Concise",
         "Write a crisp single-line imperative commit subject under 50 characters (no trailing period) and a "
         "1-2 sentence explanation of why the change was made.",
         "Debounce FSEvents bursts for instant status updates\n\n"
         "Coalesces rapid filesystem events within 150ms to prevent redundant status scans during Xcode "
         "builds."},
        {QUuid::fromString(u"30000000-0000-0000-0000-000000000003"), "Detailed Technical", "Detailed",
         "Write a clear technical subject line (< 50 chars) followed by a structured body with 'Changes:' "
         "bullet list and 'Impact:' summary.",
         "Add actor-isolated GitCLIExecutor and diff parser\n\n"
         "Changes:\n"
         "- Parse git status porcelain v2 and unified diff hunks\n"
         "- Support granular hunk and line patch staging\n\n"
         "Impact: Git execution is now thread-safe."},
        {QUuid::fromString(u"30000000-0000-0000-0000-000000000004"), "Gitmoji Style", "Gitmoji",
         QString::fromUtf8("Start the subject line with a single fitting Gitmoji (\u2728 feat, \U0001F41B fix, "
                           "\u267B\uFE0F refactor, \u26A1\uFE0F perf, \U0001F3A8 ui, \U0001F4DD docs) followed "
                           "by a concise imperative summary under 50 characters and brief body bullets."),
         QString::fromUtf8("\u2728 Add AI commit message generation with templates\n\n"
                           "- Support custom prompt templates and OpenAI-compatible endpoints")},
    };
    return templates;
}

QJsonObject CommitMessageTemplate::toJson() const {
    return {
        {"id", id.toString(QUuid::WithoutBraces).toUpper()},
        {"name", name},
        {"shortLabel", shortLabel},
        {"systemPrompt", systemPrompt},
        {"exampleOutput", exampleOutput},
    };
}

std::optional<CommitMessageTemplate> CommitMessageTemplate::fromJson(const QJsonValue& value) {
    if (!value.isObject()) return std::nullopt;
    const QJsonObject object = value.toObject();
    constexpr std::array<const char*, 5> keys{"id", "name", "shortLabel", "systemPrompt", "exampleOutput"};
    for (const char* key : keys) {
        if (!object.value(QLatin1StringView(key)).isString()) return std::nullopt;
    }
    const auto id = canonicalUuid(object.value(u"id").toString());
    if (!id) return std::nullopt;
    return CommitMessageTemplate{*id, object.value(u"name").toString(), object.value(u"shortLabel").toString(),
                                 object.value(u"systemPrompt").toString(),
                                 object.value(u"exampleOutput").toString()};
}

size_t qHash(const CommitMessageTemplate& t, size_t seed) {
    return qHashMulti(seed, t.id, t.name, t.shortLabel, t.systemPrompt, t.exampleOutput);
}
