#pragma once

#include <QString>

// Names that reach git from people, files or servers (refs, branches, tags, remotes, URLs) must never be
// read as options. Throws GitCLIError::invalidArgument, naming `what` ("branch name", "remote", ...), when
// `value` begins with "-".
void requireNotOption(const QString& value, const QString& what);
