/*
 * Commits the text in the commit box, switches amending on and off, and manages the templates for
 * commit messages. The box is one shared draft, guarded by two records: the pre-amend draft holds
 * what stood there when amending began, and the app-filled draft holds what the app put in and
 * what that replaced. Before replacing or clearing text, the methods compare the box with such a
 * record, part by part, so that the user's own edits survive. Template changes go through
 * mutateCommitTemplates and are then persisted.
 */
#include "Core/State/WorkspaceStore+GitAction.h"

#include "Core/Models/UndoIdentityModels.h"
#include "Core/State/OutcomeTexts.h"

#include <QDateTime>

#include <algorithm>
#include <utility>

void WorkspaceStore::commitStagedChanges() {
    const auto repository = activeRepository();
    if (!repository) return;
    const QString subject = m_commitSubject.trimmed();
    if (subject.isEmpty()) {
        showToast(QStringLiteral("Enter a commit summary first"), QStringLiteral("exclamationmark.circle"), true);
        return;
    }
    // An amend with nothing staged still rewrites the latest commit's message.
    if (repository->stagedCount() == 0 && !m_isAmendEnabled) {
        showToast(QStringLiteral("Stage at least one file or hunk before committing"), QStringLiteral("tray"), true);
        return;
    }
    const auto actor = actorFor(*repository);
    const QString description = m_commitDescription;
    // Keeps the untrimmed text, because it is compared with the box afterwards: "Fix " is
    // committed as "Fix", but only "Fix " still matches what was typed.
    const CommitMessageDraft committedDraft{.subject = m_commitSubject, .description = m_commitDescription};
    const bool amend = m_isAmendEnabled;
    // Begun after the checks, so a refused commit never counts as a running operation. The toast
    // builder captures the token without reading it, which keeps it alive as long as that
    // callback.
    const GitOperationToken busy = beginGitOperation();

    runGitAction(repository->id,
        [actor, subject, description, amend] {
            // Both positions are read in the same piece of work as the commit. If HEAD moves from
            // a1 to b2, the undo entry records a1 as the previous head and b2 as the head it left.
            const HeadPosition before = actor->readHeadPosition();
            actor->commit(subject, description, amend);
            return std::pair{before, actor->readHeadPosition()};
        },
        {},
        [this, subject, amend, committedDraft, repositoryID = repository->id](const std::pair<HeadPosition, HeadPosition>& move) {
            // An amend records no undo entry: HEAD~1 would then be the parent of the replaced
            // commit, not the commit as it was before the amend.
            if (!amend) {
                recordUndoAction(GitUndoAction{.kind = GitUndoAction::Kind::commit,
                                               .title = QStringLiteral("Commit \u201C%1\u201D").arg(subject),
                                               .detail = QStringLiteral("Soft-reset HEAD~1 to restore staged changes"),
                                               .previousHeadSHA = move.first.sha,
                                               .timestamp = QDateTime::currentDateTimeUtc(),
                                               .repositoryID = repositoryID,
                                               .leftBranchName = move.second.branchName,
                                               .leftHeadSHA = move.second.sha});
            }
            // The box is one draft for every repository: each part that still holds what was just committed
            // is emptied, whichever repository is shown, so it cannot go into a second commit elsewhere.
            // Text typed since then stays.
            if (m_commitSubject == committedDraft.subject) setCommitSubject({});
            if (m_commitDescription == committedDraft.description) setCommitDescription({});
            // A record left behind could match the emptied box: if the app had filled in an empty
            // description, taking the fill back would bring the earlier description into the next
            // draft.
            if (m_appFilledDraft && m_appFilledDraft->repositoryID == repositoryID) m_appFilledDraft.reset();
            // Cleared directly: the draft saved when amending began belonged to the commit just made. Another
            // repository opened meanwhile has had amending turned off already.
            if (!isActiveRepository(repositoryID)) return;
            setIsAmendEnabled(false);
            setPreAmendDraft(std::nullopt);
        },
        [amend, busy](const std::pair<HeadPosition, HeadPosition>& move) {
            // Taken from the position after the commit, so the toast names where it landed even if
            // another repository is shown by now.
            const QString branch = OutcomeTexts::checkoutName(move.second.branchName);
            return ToastMessage{.title = amend ? QStringLiteral("Amended latest commit")
                                               : QStringLiteral("Committed to ") + branch,
                                .symbol = QStringLiteral("checkmark.seal.fill")};
        });
}

void WorkspaceStore::setAmendEnabled(bool on) {
    // A repeated "on" must stop here, or the message being amended would overwrite the saved
    // pre-amend draft.
    if (on == m_isAmendEnabled) return;
    setIsAmendEnabled(on);
    if (!on) {
        // The saved draft below already restores the text from before the amend, so the record of
        // the amend's own fill is no longer needed.
        if (m_appFilledDraft && m_appFilledDraft->byAmend) m_appFilledDraft.reset();
        if (m_preAmendDraft) {
            const CommitMessageDraft saved = *m_preAmendDraft;
            setCommitSubject(saved.subject);
            setCommitDescription(saved.description);
            setPreAmendDraft(std::nullopt);
        } else {
            setCommitSubject({});
            setCommitDescription({});
        }
        return;
    }
    // Saved before HEAD's message is requested, and even when blank, so that turning amending off
    // brings back exactly this text.
    setPreAmendDraft(CommitMessageDraft{.subject = m_commitSubject, .description = m_commitDescription});
    // Reads the members at each call, so the same test serves now and again when the message
    // arrives.
    const auto isBlankDraft = [this] {
        return m_commitSubject.trimmed().isEmpty() && m_commitDescription.trimmed().isEmpty();
    };
    const auto repository = activeRepository();
    if (!repository || !isBlankDraft()) return;

    // The amend rewrites HEAD's commit, which need not be the newest commit of the all-branches history,
    // so its message is read from git. It fills the draft only while amending is still on and the draft
    // still blank: text typed meanwhile wins.
    const auto ticket = m_amendMessageLoads.begin(repository->id);
    runInBackground(m_gitPool, [actor = actorFor(*repository)] { return readHeadCommit(*actor); })
        .then(this, [this, ticket, isBlankDraft](const std::optional<Commit>& head) {
            if (!head || !m_isAmendEnabled || !isBlankDraft()) return;
            // Switching amending off and on again starts a newer load, and the older answer is
            // dropped here.
            if (!m_amendMessageLoads.isCurrent(ticket, m_activeRepositoryID)) return;
            fillCommitBox(ticket.repositoryID, {.subject = head->subject, .description = head->body}, /*byAmend*/ true);
        });
}

// Puts app-made text in the box and remembers what it replaced. Where a part still holds the
// previous fill, the text from before that fill is carried over: "wip" filled with "Fix A" and
// then "Fix B" still goes back to "wip". Had the user changed "Fix A" to "Fix A2", that edit would
// be the text to go back to.
void WorkspaceStore::fillCommitBox(const QUuid& repositoryID, const CommitMessageDraft& filled, bool byAmend) {
    CommitMessageDraft earlier{.subject = m_commitSubject, .description = m_commitDescription};
    if (m_appFilledDraft) {
        if (earlier.subject == m_appFilledDraft->filled.subject) earlier.subject = m_appFilledDraft->earlier.subject;
        if (earlier.description == m_appFilledDraft->filled.description)
            earlier.description = m_appFilledDraft->earlier.description;
    }
    m_appFilledDraft = AppFilledDraft{.repositoryID = repositoryID, .filled = filled, .earlier = earlier, .byAmend = byAmend};
    setCommitSubject(filled.subject);
    setCommitDescription(filled.description);
}

void WorkspaceStore::takeBackAppFilledDraft() {
    if (!m_appFilledDraft) return;
    // The record is cleared as it is read, so a second call does nothing. Each part is then judged
    // alone: an edited subject stays while an untouched description goes back.
    const AppFilledDraft fill = *std::exchange(m_appFilledDraft, std::nullopt);
    if (m_commitSubject == fill.filled.subject) setCommitSubject(fill.earlier.subject);
    if (m_commitDescription == fill.filled.description) setCommitDescription(fill.earlier.description);
}

void WorkspaceStore::handOverCommitBox(const std::optional<QUuid>& nextRepositoryID) {
    // An amend's fill is always taken back, as it describes one repository's HEAD. Other fills go
    // only when a different repository follows; with none following, they stay.
    if (m_appFilledDraft && (m_appFilledDraft->byAmend || (nextRepositoryID && *nextRepositoryID != m_appFilledDraft->repositoryID)))
        takeBackAppFilledDraft();
    // Set directly, because setAmendEnabled(false) would replace the box with the saved draft or
    // empty it, losing text that is to be carried over.
    setIsAmendEnabled(false);
    setPreAmendDraft(std::nullopt);
}

CommitMessageTemplate WorkspaceStore::selectedTemplate() const {
    const auto found = std::find_if(m_commitTemplates.cbegin(), m_commitTemplates.cend(),
                                    [&](const CommitMessageTemplate& entry) { return entry.id == m_selectedTemplateID; });
    // A selected id that matches no template falls back to the first one, and an empty list to the
    // first default, so callers always get a template.
    if (found != m_commitTemplates.cend()) return *found;
    if (!m_commitTemplates.isEmpty()) return m_commitTemplates.first();
    return CommitMessageTemplate::defaults().first();
}

void WorkspaceStore::addCommitTemplate(const QString& name, const QString& shortLabel, const QString& prompt) {
    const QString trimmedName = name.trimmed();
    if (trimmedName.isEmpty()) return;
    const CommitMessageTemplate added{.name = trimmedName,
                                      .shortLabel = shortLabel.isEmpty() ? trimmedName : shortLabel,
                                      .systemPrompt = prompt,
                                      .exampleOutput = {}};
    // Appended before its id is selected, so the selection never names a template that is not yet
    // in the list.
    mutateCommitTemplates([&](QList<CommitMessageTemplate>& templates) { templates.append(added); });
    setSelectedTemplateID(added.id);
    persistWorkspace();
}

void WorkspaceStore::updateCommitTemplate(const CommitMessageTemplate& commitTemplate) {
    const auto found = std::find_if(m_commitTemplates.cbegin(), m_commitTemplates.cend(),
                                    [&](const CommitMessageTemplate& entry) { return entry.id == commitTemplate.id; });
    if (found == m_commitTemplates.cend()) return;
    // A position is used rather than the iterator, since changing the list may move its storage.
    // With shared ids, only the first match is replaced.
    const auto index = std::distance(m_commitTemplates.cbegin(), found);
    mutateCommitTemplates([&](QList<CommitMessageTemplate>& templates) { templates[index] = commitTemplate; });
    persistWorkspace();
}

void WorkspaceStore::deleteCommitTemplate(const QUuid& id) {
    // The last template can never go: generation always needs one. (Templates read from a file may share
    // an id, so "the last" also covers a list whose every entry has this id.)
    const bool leavesNone = std::all_of(m_commitTemplates.cbegin(), m_commitTemplates.cend(),
                                        [&](const CommitMessageTemplate& entry) { return entry.id == id; });
    // Two entries sharing the id give a size of 2 but leavesNone is true, so nothing is removed.
    // An empty list stops here as well.
    if (m_commitTemplates.size() < 2 || leavesNone) return;
    mutateCommitTemplates([&](QList<CommitMessageTemplate>& templates) {
        templates.removeIf([&](const CommitMessageTemplate& entry) { return entry.id == id; });
    });
    // The checks above leave at least one entry, so first() has something to return.
    if (m_selectedTemplateID == id) setSelectedTemplateID(m_commitTemplates.first().id);
    persistWorkspace();
}
