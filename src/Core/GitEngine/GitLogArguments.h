#pragma once

#include <QStringList>

// The options of every `git log` run whose output GitParsers::parseCommitLog reads (GitParsers+Log.h):
// they pin what user configuration could change (colour, signature output, output encoding, short ref
// names) and end with the format argument. The caller adds the revisions, limits and "--".
namespace GitLogArguments {

// History of refs: all ten fields, the signature state and signer included.
QStringList history();

// History of one file: the same without the signature state and signer, so git checks no signatures.
QStringList fileHistory();

}  // namespace GitLogArguments
