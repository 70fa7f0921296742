/*
 * Supplies the starter bash scripts for three git hooks, each with its menu title and hook name.
 * Their "set -euo pipefail" ends a script with an error on a failed command or an unset variable,
 * and git then stops the commit or push.
 */
#include "UI/Tools/HookTemplates.h"

// Git passes commit-msg the path of the message file as $1. The pattern accepts "feat(ui): add"
// and "fix: typo" but not "fix typo".
QList<HookTemplate> hookTemplates() {
    return {
        {QStringLiteral("pre-commit (Linter / Tests)"), QStringLiteral("pre-commit"),
         QStringLiteral("#!/usr/bin/env bash\n"
                        "set -euo pipefail\n"
                        "echo \"Running pre-commit checks\u2026\"\n")},
        {QStringLiteral("commit-msg (Conventional Commit Check)"), QStringLiteral("commit-msg"),
         QStringLiteral("#!/usr/bin/env bash\n"
                        "set -euo pipefail\n"
                        "MSG_FILE=\"$1\"\n"
                        "if ! grep -qE '^(feat|fix|docs|style|refactor|perf|test|chore|ci)(\\(.+\\))?: ' "
                        "\"$MSG_FILE\"; then\n"
                        "  echo \"Commit message must follow Conventional Commits (e.g. feat: ...)\"\n"
                        "  exit 1\n"
                        "fi\n")},
        {QStringLiteral("pre-push (Safety Guard)"), QStringLiteral("pre-push"),
         QStringLiteral("#!/usr/bin/env bash\n"
                        "set -euo pipefail\n"
                        "echo \"Running pre-push verification\u2026\"\n")},
    };
}
