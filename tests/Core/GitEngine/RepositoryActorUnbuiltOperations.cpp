// Placeholders for the actor operations that are built on other branches, so that this test program links
// (the class's virtual table needs every virtual member). Removed when those branches are merged.
#include "Core/GitEngine/RepositoryActor.h"

#include <stdexcept>

namespace {
// Being [[noreturn]], it lets the members below that return a value do without a return statement.
// The unnamed namespace keeps the helper private to this file.
[[noreturn]] void unbuilt() { throw std::logic_error("not built on this branch"); }
}  // namespace

// Each signature must match the class's declaration, const included, or it defines no member of
// it. Parameters are left unnamed because no body reads them. A program can hold one definition of
// each member, so a placeholder has to go when the real body is linked in.
RepositorySnapshot RepositoryActor::loadFullSnapshot(int) const { unbuilt(); }
QList<DiffHunk> RepositoryActor::loadWorkingCopyDiff(const FileChange&, bool, int) const { unbuilt(); }
QString RepositoryActor::loadRawStagedDiff(int) const { unbuilt(); }
BinaryImagePair RepositoryActor::loadBinaryImageDiff(const QString&) const { unbuilt(); }
void RepositoryActor::stageSpecificLines(const QString&, bool, const QList<LineSelectionKey>&, int) const { unbuilt(); }
void RepositoryActor::unstageSpecificLines(const QString&, const QList<LineSelectionKey>&, int) const { unbuilt(); }
void RepositoryActor::discardSpecificLines(const QString&, const QList<LineSelectionKey>&, int) const { unbuilt(); }
QList<FileChange> RepositoryActor::loadCommitChangedFiles(const QString&) const { unbuilt(); }
QList<DiffHunk> RepositoryActor::loadCommitFileDiff(const QString&, const QString&, int) const { unbuilt(); }
QList<FileChange> RepositoryActor::loadStashFiles(int) const { unbuilt(); }
QList<DiffHunk> RepositoryActor::loadStashFileDiff(int, const QString&, int) const { unbuilt(); }
BinaryImagePair RepositoryActor::loadStashBinaryImageDiff(int, const QString&) const { unbuilt(); }
BinaryImagePair RepositoryActor::loadCommitBinaryImageDiff(const QString&, const QString&) const { unbuilt(); }
// Throwing instead of returning false keeps a caller from taking the placeholder for a pattern
// that was not added.
bool RepositoryActor::appendIgnorePattern(const QString&, IgnoreFileTarget) const { unbuilt(); }
// The operations that would change the index or the files throw as well, before touching the
// repository. An empty body would let a test believe that something had been staged or discarded.
void RepositoryActor::stageFile(const QString&) const { unbuilt(); }
void RepositoryActor::intentToAdd(const QString&) const { unbuilt(); }
void RepositoryActor::unstageFile(const QString&) const { unbuilt(); }
void RepositoryActor::stageAll() const { unbuilt(); }
void RepositoryActor::unstageAll() const { unbuilt(); }
void RepositoryActor::discardFile(const QString&, bool) const { unbuilt(); }
void RepositoryActor::applyHunkPatch(const QString&, bool, bool) const { unbuilt(); }
void RepositoryActor::commit(const QString&, const QString&, bool) const { unbuilt(); }
void RepositoryActor::resolveConflict(const QString&, bool) const { unbuilt(); }
