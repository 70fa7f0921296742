#pragma once

#include <QString>

#include <optional>

class RepositoryActor;

// The upstream git has configured for the local branch `branch` now, in full ("refs/remotes/origin/main");
// none when it has none.
std::optional<QString> configuredUpstream(const RepositoryActor& actor, const QString& branch);
