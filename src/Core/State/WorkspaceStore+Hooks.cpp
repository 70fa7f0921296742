/*
 * Lists the git hooks of the active repository and enables, disables, saves or deletes them. The
 * three changes share runHookChange, which makes the change and reads the hooks again in one
 * background job, so the list shown comes from a fresh read. Reads and changes both take a ticket
 * from m_gitHookLoads, and a list is accepted only while its ticket is current for the active
 * repository.
 */
#include "Core/State/WorkspaceStore.h"

#include "Core/GitEngine/FileSystemError.h"
#include "Core/State/BackgroundWork.h"

namespace {

const QString failureSymbol = QStringLiteral("exclamationmark.triangle.fill");

}  // namespace

void WorkspaceStore::openHooksManager() {
    if (!isHooksSheetPresented()) setIsHooksSheetPresented(true);
    refreshGitHooks();
}

void WorkspaceStore::refreshGitHooks() {
    const auto repository = activeRepository();
    if (!repository) return;
    const LoadTicket ticket = m_gitHookLoads.begin(repository->id);
    runInBackground(m_gitPool, [actor = actorFor(*repository)] { return actor->loadGitHooks(); })
        .then(this, [this, ticket](const QList<GitHookItem>& hooks) {
            if (m_gitHookLoads.isCurrent(ticket, activeRepositoryID())) setGitHooks(hooks);
        });
}

// Runs change on the pool, so it must own what it uses; the callers capture copies for that
// reason. If it throws, the reload and the success toast are skipped.
void WorkspaceStore::runHookChange(std::function<void(const RepositoryActor&)> change, ToastMessage success) {
    const auto repository = activeRepository();
    if (!repository) return;
    // A change takes a ticket as well, so a listing begun before it cannot replace the newer one.
    const LoadTicket ticket = m_gitHookLoads.begin(repository->id);
    runInBackground(m_gitPool, [actor = actorFor(*repository), change = std::move(change)] {
        change(*actor);
        return actor->loadGitHooks();
    })
        .then(this,
              [this, ticket, success](const QList<GitHookItem>& hooks) {
                  if (m_gitHookLoads.isCurrent(ticket, activeRepositoryID())) setGitHooks(hooks);
                  // Outside the ticket check: the change was made even if another repository is
                  // shown by now.
                  showToast(success.title, success.symbol);
              })
        .onFailed(this, [this](const FileSystemError& error) {
            showToast(error.errorDescription(), failureSymbol, true);
        });
}

void WorkspaceStore::toggleGitHook(const GitHookItem& hook, bool enabled) {
    runHookChange([path = hook.path, enabled](const RepositoryActor& actor) { actor.setHookEnabled(path, enabled); },
                  {.title = QStringLiteral("%1 hook %2").arg(enabled ? QStringLiteral("Enabled") : QStringLiteral("Disabled"),
                                                            hook.name),
                   .symbol = QStringLiteral("bolt.circle.fill")});
}

void WorkspaceStore::saveGitHook(const QString& name, const QString& content, bool enabled) {
    runHookChange([name, content, enabled](const RepositoryActor& actor) { actor.saveHookScript(name, content, enabled); },
                  {.title = QStringLiteral("Saved hook script"), .symbol = QStringLiteral("checkmark.circle.fill")});
}

void WorkspaceStore::deleteGitHook(const GitHookItem& hook) {
    runHookChange([path = hook.path](const RepositoryActor& actor) { actor.deleteHook(path); },
                  {.title = QStringLiteral("Deleted hook ") + hook.name, .symbol = QStringLiteral("trash")});
}
