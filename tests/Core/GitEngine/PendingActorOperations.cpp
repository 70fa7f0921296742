// TEMPORARY: stands in for the actor operations that other branches implement, so that this folder's
// tests link before those branches are merged here. Delete it as soon as they are.
#include "Core/GitEngine/RepositoryActor.h"
#include <stdexcept>
// The macro is a whole function body, braces included, which is why the definitions below end
// without a semicolon. The throw leaves the function before a return value is needed, so the same
// body serves void operations and those returning a list, a string or a snapshot. A test that
// reaches one of them links, but gets a std::logic_error at run time; a handler for GitCLIError,
// such as the one in gitFailureOf, does not catch it.
#define STUB { throw std::logic_error("stub"); }
// A signature here has to match its declaration in RepositoryActor, const and parameter types
// included, or it does not compile. The parameters stay unnamed because the body uses none of
// them. An operation may be defined only once in a program, so linking its real definition next to
// the one here is a duplicate symbol error: the stub has to go when the implementation comes in.
RepositorySnapshot RepositoryActor::loadFullSnapshot(int) const STUB
void RepositoryActor::cherryPick(const QString&) const STUB
void RepositoryActor::revertCommit(const QString&) const STUB
void RepositoryActor::deleteBranch(const QString&, bool) const STUB
void RepositoryActor::renameBranch(const QString&, const QString&) const STUB
void RepositoryActor::deleteRemoteBranch(const QString&, const QString&) const STUB
QList<Commit> RepositoryActor::loadCommits(const std::optional<QString>&, int) const STUB
void RepositoryActor::reset(const QString&, GitResetMode) const STUB
void RepositoryActor::checkoutCommit(const QString&) const STUB
void RepositoryActor::createTag(const QString&, const std::optional<QString>&, const QString&) const STUB
void RepositoryActor::deleteTag(const QString&) const STUB
void RepositoryActor::pushTag(const QString&, const QString&) const STUB
QString RepositoryActor::exportCommitPatch(const QString&) const STUB
QList<GitRemote> RepositoryActor::loadRemotes() const STUB
void RepositoryActor::addRemote(const QString&, const QString&) const STUB
void RepositoryActor::removeRemote(const QString&) const STUB
void RepositoryActor::setRemoteURL(const QString&, const QString&) const STUB
QList<ReflogEntry> RepositoryActor::loadReflog(int) const STUB
QList<Commit> RepositoryActor::loadFileHistory(const QString&, int) const STUB
QList<BlameLine> RepositoryActor::loadBlame(const QString&, const QString&) const STUB
void RepositoryActor::checkoutBranch(const QString&) const STUB
void RepositoryActor::createBranch(const QString&, bool) const STUB
void RepositoryActor::mergeBranch(const QString&) const STUB
void RepositoryActor::rebaseOnto(const QString&) const STUB
void RepositoryActor::setBranchUpstream(const QString&, const std::optional<QString>&) const STUB
void RepositoryActor::checkoutTrackingRemoteBranch(const QString&, const QString&) const STUB
void RepositoryActor::fetchAll(const ProgressHandler&) const STUB
void RepositoryActor::pull(bool, const ProgressHandler&) const STUB
void RepositoryActor::pullWithOptions(const QString&, const std::optional<QString>&, bool, bool, const ProgressHandler&) const STUB
void RepositoryActor::push(bool, bool, const ProgressHandler&) const STUB
void RepositoryActor::pushWithOptions(const QString&, const QString&, bool, bool, bool, const ProgressHandler&) const STUB
void RepositoryActor::pushSpecificBranch(const QString&, const QString&, bool, bool, const ProgressHandler&) const STUB
void RepositoryActor::stashSave(const QString&, bool) const STUB
void RepositoryActor::stashSpecificPaths(const QStringList&, const QString&) const STUB
void RepositoryActor::stashApply(int, bool) const STUB
void RepositoryActor::stashDrop(int) const STUB
