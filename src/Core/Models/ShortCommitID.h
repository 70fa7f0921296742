#pragma once

#include <QString>

// The short form of a commit id shown throughout the app: its first 7 characters, or all of it when it is
// shorter. Characters are user-perceived ones (grapheme clusters), so a malformed id never splits a
// character in half.
QString shortCommitID(const QString& sha);
