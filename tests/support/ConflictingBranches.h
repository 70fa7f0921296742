#pragma once

#include "support/TempRepo.h"

#include <QStringList>

// Commits `files` on "main" with the text "base", then changes each to "ours" on "main" and to "theirs" on
// a new branch "other", and checks "main" out again: merging, rebasing onto or cherry-picking "other"
// stops on a conflict in every one of the files.
inline void makeConflictingBranches(const TempRepo& repo, const QStringList& files = {"shared.txt"}) {
    const auto commitAll = [&](const QByteArray& content, const QString& message) {
        for (const QString& file : files) repo.writeFile(file, content);
        repo.stage(files);
        repo.commit(message);
    };
    commitAll("base\n", "base");
    repo.createBranch("other");
    commitAll("ours\n", "ours");
    repo.checkout("other");
    commitAll("theirs\n", "theirs");
    repo.checkout("main");
}

// Commits `file` with the text "base" on "main" and deletes it there, changes it to "theirs" on a new branch
// "other", and checks "main" out again: merging "other" stops on a modify/delete conflict in which "main"
// (git's "ours") deleted the file.
inline void makeModifyDeleteConflict(const TempRepo& repo, const QString& file) {
    repo.commitFile(file, "base\n", "base");
    repo.createBranch("other");
    repo.git({"rm", "-q", file});
    repo.commit("deleted here");
    repo.checkout("other");
    repo.commitFile(file, "theirs\n", "theirs");
    repo.checkout("main");
}
