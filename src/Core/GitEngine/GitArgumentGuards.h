#pragma once

#include <QString>

#include <optional>

// Names that reach git from people, files or servers (refs, branches, tags, remotes, URLs) must never be
// read as options. The refusal text, naming `what` ("branch name", "remote", ...), when `value` begins
// with "-"; none otherwise. Forms show it before anything runs.
std::optional<QString> optionLikeNameProblem(const QString& value, const QString& what);

// Throws GitCLIError::invalidArgument with that refusal text when `value` begins with "-".
void requireNotOption(const QString& value, const QString& what);
