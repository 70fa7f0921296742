/*
 * Builds the sidebar's context menus as lists of entries, one function for each kind of row. A
 * builder looks at the row's data and the store, leaves out what does not apply, and packs the
 * work of each item into a lambda that runs when the item is chosen. The lambdas hold the store by
 * reference and everything else by copy, so the store must outlive the menu while the row's data
 * need not. Labels carry short names for reading, while merge, rebase and compare pass the store
 * longer forms that git cannot mistake for another ref.
 */
#include "UI/Sidebar/SidebarMenus.h"

#include "Core/Models/BranchRef.h"
#include "Core/State/WorkspaceStore.h"

namespace {

using Entry = SidebarMenuEntry;

QString quoted(const QString& name) { return QStringLiteral("\u201C") + name + QStringLiteral("\u201D"); }

const QString copySymbol = QStringLiteral("doc.on.clipboard");

// The active repository's branches, which carry how git is to be given each of them.
QList<Branch> activeBranches(const WorkspaceStore& store) {
    const auto repository = store.activeRepository();
    return repository ? repository->branches : QList<Branch>();
}

// The part about the present upstream comes first and is left out when there is none; the branches
// that can be tracked follow in either case. The result is empty when both parts are, so
// branchMenu() checks for that before it adds the submenu.
QList<Entry> trackingSubmenu(WorkspaceStore& store, const Branch& branch, const QList<Branch>& branches) {
    QList<Entry> entries;
    // An upstream that is set but empty counts as none, by the same test as hasUpstream in
    // branchMenu().
    if (branch.upstream && !branch.upstream->isEmpty()) {
        entries += {Entry::text(QStringLiteral("Currently tracks ") + *branch.upstream), Entry::divider(),
                    Entry::item(QStringLiteral("Unset Tracking Branch"),
                                [&store, branch] { store.setBranchUpstream(branch, std::nullopt); }),
                    Entry::divider()};
    }
    qsizetype listed = 0;
    for (const Branch& remote : branches) {
        // Git can track only a remote-tracking branch that follows a branch of its remote.
        if (!remote.remoteBranchName()) continue;
        // The count is compared before it goes up: the 25th branch sees 24 and is added, the 26th
        // sees 25 and ends the loop. Counting after the check above keeps skipped branches from
        // using up places in the list.
        if (listed++ == SidebarMenus::trackingBranchLimit) break;
        // The label shows the short name, but the lambda keeps the full ref, which is what the
        // store is given.
        entries.append(Entry::item(QStringLiteral("Track ") + plainRefName(remote.fullRef()),
                                   [&store, branch, ref = remote.fullRef()] { store.setBranchUpstream(branch, ref); }));
    }
    return entries;
}

}  // namespace

namespace SidebarMenus {

// The groups run from checkout, through the remotes, to creating, renaming and copying, then
// merging and comparing, export and deletion. Items that need a second branch, or that git refuses
// for the checked-out one, are left out when this branch is current. A group brings its own
// divider along, so leaving one out does not leave two dividers in a row.
QList<SidebarMenuEntry> branchMenu(WorkspaceStore& store, const SidebarMenuServices& services, const Branch& branch,
                                   const QString& currentBranch, const QList<Branch>& branches) {
    const QString& name = branch.name;
    const bool isCurrent = branch.isCurrent;
    const bool hasUpstream = branch.upstream && !branch.upstream->isEmpty();
    const QList<GitRemote> remotes = store.activeRemotes();
    QList<Entry> entries;

    if (!isCurrent) {
        entries += {Entry::item(QStringLiteral("Checkout ") + quoted(name), [&store, branch] { store.checkoutBranch(branch); }),
                    Entry::divider()};
    }
    // Without a remote there is nowhere to push to, so the whole group gives way to one item that
    // opens the remotes sheet.
    if (!remotes.isEmpty()) {
        // Three cases. With an upstream the branch is simply pushed. Without one it has to be
        // published: a single remote is named in the item itself, while several go into a submenu.
        // With the remotes "origin" and "backup", for example, the submenu holds two items, and
        // the one chosen hands its remote's name to the store.
        if (hasUpstream) {
            entries.append(Entry::item(QStringLiteral("Push ") + quoted(name),
                                       [&store, branch] { store.publishOrPushBranch(branch, std::nullopt, false); }));
            // The pull calls carry no branch, so they are offered on the checked-out branch's row
            // alone; on another row the label would name a branch that the call does not.
            if (isCurrent) {
                entries += {Entry::item(QStringLiteral("Pull ") + quoted(name),
                                        [&store] { store.performRemoteAction(QStringLiteral("Pull")); }),
                            Entry::item(QStringLiteral("Pull ") + quoted(name) + QStringLiteral(" with Rebase"),
                                        [&store] { store.performRemoteAction(QStringLiteral("PullRebase")); })};
            }
        } else if (remotes.size() == 1) {
            const QString remote = remotes.first().name;
            entries.append(Entry::item(QStringLiteral("Publish ") + quoted(name) + QStringLiteral(" to ") + quoted(remote),
                                       [&store, branch, remote] { store.publishOrPushBranch(branch, remote, false); }));
        } else {
            QList<Entry> targets;
            for (const GitRemote& remote : remotes) {
                targets.append(Entry::item(QStringLiteral("Publish to ") + quoted(remote.name) + QStringLiteral(" (-u)"),
                                           [&store, branch, remote = remote.name] {
                                               store.publishOrPushBranch(branch, remote, false);
                                           }));
            }
            entries.append(Entry::submenu(QStringLiteral("Publish ") + quoted(name) + QStringLiteral(" to\u2026"),
                                          std::move(targets)));
        }
        // The sheet pushes this branch, not whichever one is checked out.
        entries.append(Entry::item(QStringLiteral("Push ") + quoted(name) + QStringLiteral(" with Options\u2026"),
                                   [&store, name] {
                                       // Set before the sheet is presented, so that the sheet
                                       // finds the name in the store when it opens.
                                       store.setPushSheetBranchName(name);
                                       store.setIsPushSheetPresented(true);
                                   }));
        const bool hasRemoteBranches =
            std::any_of(branches.cbegin(), branches.cend(),
                        [](const Branch& other) { return other.remoteBranchName().has_value(); });
        // Either condition gives the submenu something to show: an upstream to unset, or at least
        // one branch to track. With neither it would open empty.
        if (hasUpstream || hasRemoteBranches) {
            entries.append(Entry::submenu(QStringLiteral("Tracking Branch"), trackingSubmenu(store, branch, branches)));
        }
        entries.append(Entry::divider());
    } else {
        entries += {Entry::item(QStringLiteral("Add Remote to Publish ") + quoted(name) + QStringLiteral("\u2026"),
                                [&store] { store.setIsRemotesSheetPresented(true); }),
                    Entry::divider()};
    }
    entries += {
        // The new branch starts at this branch, not at the checked-out commit. In full: a start point
        // written as a full hash is read as that commit, and a branch may be named so.
        Entry::item(QStringLiteral("New Branch from ") + quoted(name) + QStringLiteral("\u2026"),
                    [&store, name] {
                        // As with the push sheet, the value goes into the store first and the
                        // sheet is presented after it.
                        store.setNewBranchStartPoint(fullBranchRef(name));
                        store.setIsNewBranchSheetPresented(true);
                    }),
        Entry::item(QStringLiteral("Rename ") + quoted(name) + QStringLiteral("\u2026"),
                    [&store, branch] { store.setRenameTargetBranch(branch); }),
        Entry::item(QStringLiteral("Copy Branch Name"),
                    [&store, copy = services.copyText, name] {
                        copy(name);
                        store.showToast(QStringLiteral("Copied branch name ") + quoted(name), copySymbol);
                    }),
        Entry::divider(),
    };
    // These items work on two different branches, this one and the current one. The direction
    // matters: merging brings this branch into the current one, while rebasing moves the current
    // one onto this branch. In both cases the checked-out branch is the one that changes.
    if (!isCurrent) {
        entries += {
            // In full: a branch may be named like a ref ("refs/tags/v1"), which would stand for that ref.
            Entry::item(QStringLiteral("Merge ") + quoted(name) + QStringLiteral(" into ") + quoted(currentBranch),
                        [&store, name] { store.mergeBranch(fullBranchRef(name)); }),
            Entry::item(QStringLiteral("Rebase ") + quoted(currentBranch) + QStringLiteral(" onto ") + quoted(name),
                        [&store, name] { store.rebaseOnto(fullBranchRef(name)); }),
            Entry::item(QStringLiteral("Compare with ") + quoted(currentBranch) + QStringLiteral("\u2026"),
                        [&store, branch, currentBranch] {
                            // The current branch's name dates from the building of the menu, but
                            // it is resolved when the item is chosen, against the branches the
                            // store has by then.
                            store.openCompareSheet(branch.revision(), checkoutRef(currentBranch, activeBranches(store)));
                        }),
            Entry::divider(),
        };
    }
    // Export changes nothing in the repository, so it is offered for the current branch as well.
    entries.append(Entry::item(QStringLiteral("Export Archive (.zip)\u2026"), [&store, branch] {
        store.exportRepositoryArchive(branch.revision(), QStringLiteral("zip"));
    }));
    // Git refuses to delete the branch that is checked out, so its row offers neither item. The
    // two calls differ in the last argument alone, which is true for the forced deletion that git
    // also allows for unmerged branches.
    if (!isCurrent) {
        entries += {Entry::divider(),
                    Entry::item(QStringLiteral("Delete Branch ") + quoted(name),
                                [&store, branch] { store.deleteBranch(branch, false); }, /*isDestructive*/ true),
                    Entry::item(QStringLiteral("Force Delete Branch ") + quoted(name) + QStringLiteral(" (-D)"),
                                [&store, branch] { store.deleteBranch(branch, true); }, /*isDestructive*/ true)};
    }
    return entries;
}

// A row goes by several names here, and they must not be mixed up: the name within the remote's
// group, the short ref for labels and the clipboard, the full ref for merging and comparing, and
// the remote's own name for the branch, which the pulls pass on.
QList<SidebarMenuEntry> remoteBranchMenu(WorkspaceStore& store, const SidebarMenuServices& services,
                                         const QString& remoteName, const Branch& branch,
                                         const QString& currentBranch) {
    const QString& name = branch.name;
    // The short form people read: remote "origin" and branch "main" give "origin/main".
    const QString ref = remoteName + u'/' + name;
    const QString fullRef = fullRemoteBranchRef(remoteName, name);
    // The remote's own name for the branch, by its fetch refspecs: "up/team/x" may stand for up's "x". A
    // row that follows no branch there offers nothing that names one.
    const std::optional<QString> remoteBranch = branch.remoteBranchName();
    QList<SidebarMenuEntry> entries;
    // The pull lambdas dereference their copy of the optional without testing it, so they must
    // stay under this condition.
    if (remoteBranch)
        entries += {
            Entry::item(QStringLiteral("Track & Checkout ") + quoted(name),
                        [&store, remoteName, name] { store.checkoutTrackingRemoteBranch(remoteName, name); }),
            Entry::item(QStringLiteral("Pull ") + quoted(ref) + QStringLiteral(" into ") + quoted(currentBranch),
                        [&store, remoteName, remoteBranch] {
                            // The remote is asked for the branch by the name it uses itself, not
                            // by the name in the row, which may differ. The two pulls are the same
                            // call but for the third argument, true for the rebase.
                            store.pullWithOptions(remoteName, *remoteBranch, false, false);
                        }),
            Entry::item(QStringLiteral("Pull with Rebase onto ") + quoted(ref),
                        [&store, remoteName, remoteBranch] {
                            store.pullWithOptions(remoteName, *remoteBranch, true, false);
                        }),
            Entry::divider(),
        };
    entries += {
        // In full: a local branch or a tag named "<remote>/<branch>" would win over the remote's branch.
        Entry::item(QStringLiteral("Merge ") + quoted(ref) + QStringLiteral(" into ") + quoted(currentBranch),
                    [&store, fullRef] { store.mergeBranch(fullRef); }),
        Entry::item(QStringLiteral("Compare with ") + quoted(currentBranch) + QStringLiteral("\u2026"),
                    [&store, fullRef, currentBranch] {
                        // The remote side is a full ref fixed when the menu was built; the current
                        // branch is looked up in the store when the item is chosen.
                        store.openCompareSheet(fullRef, checkoutRef(currentBranch, activeBranches(store)));
                    }),
        Entry::item(QStringLiteral("Copy Remote Branch Name"),
                    [&store, copy = services.copyText, ref] {
                        copy(ref);
                        store.showToast(QStringLiteral("Copied ") + ref, copySymbol);
                    }),
    };
    // The divider sits under the condition together with the item, so a row without a branch on
    // the remote ends at the copy item and not at a loose divider. The item itself does not call
    // the store: the deletion is left to the confirming service.
    if (remoteBranch)
        entries += {
            Entry::divider(),
            // The branch goes from a shared server and cannot be undone here, so the user is asked first.
            Entry::item(QStringLiteral("Delete Remote Branch ") + quoted(ref),
                        [confirm = services.confirmDeleteRemoteBranch, branch] { confirm(branch); },
                        /*isDestructive*/ true),
        };
    return entries;
}

QList<SidebarMenuEntry> remoteGroupMenu(WorkspaceStore& store, const SidebarMenuServices& services,
                                        const RemoteGroup& group) {
    const QString& remote = group.remoteName;
    QList<Entry> entries = {
        Entry::item(QStringLiteral("Fetch ") + quoted(remote),
                    [&store] { store.performRemoteAction(QStringLiteral("Fetch")); }),
        Entry::item(QStringLiteral("Edit Remote ") + quoted(remote) + QStringLiteral("\u2026"),
                    [&store] { store.setIsRemotesSheetPresented(true); }),
    };
    // A group known only from its fetched branches has no URL, and an empty URL is treated the
    // same way. Such a row goes straight from editing to removal.
    if (group.url && !group.url->isEmpty()) {
        const QString url = *group.url;
        entries.append(Entry::item(QStringLiteral("Copy Remote URL"), [&store, copy = services.copyText, url, remote] {
            copy(url);
            store.showToast(QStringLiteral("Copied URL for ") + remote, copySymbol);
        }));
        if (const auto page = SidebarRemoteGroups::browserURL(url)) {
            entries.append(Entry::item(QStringLiteral("Open on Web"), [open = services.openURL, page = *page] { open(page); }));
        }
    }
    entries += {Entry::divider(), Entry::item(QStringLiteral("Remove Remote ") + quoted(remote),
                                              [&store, remote] { store.removeRemote(remote); }, /*isDestructive*/ true)};
    return entries;
}

// Comparing and exporting take the tag's full ref, because a branch may have the same name as the
// tag. Pushing and deleting hand the store the whole tag record instead.
QList<SidebarMenuEntry> tagMenu(WorkspaceStore& store, const TagItem& tag, const QString& currentBranch) {
    const QString& name = tag.name;
    return {
        Entry::item(QStringLiteral("Push Tag ") + quoted(name) + QStringLiteral(" to Origin"),
                    [&store, tag] { store.pushTag(tag); }),
        Entry::item(QStringLiteral("Compare with ") + currentBranch + QStringLiteral("\u2026"),
                    [&store, name, currentBranch] {
                        store.openCompareSheet(fullTagRef(name), checkoutRef(currentBranch, activeBranches(store)));
                    }),
        Entry::item(QStringLiteral("Export Archive (.zip)\u2026"),
                    [&store, name] { store.exportRepositoryArchive(fullTagRef(name), QStringLiteral("zip")); }),
        Entry::divider(),
        Entry::item(QStringLiteral("Delete Tag ") + quoted(name), [&store, tag] { store.deleteTag(tag); },
                    /*isDestructive*/ true),
    };
}

QList<SidebarMenuEntry> submoduleMenu(WorkspaceStore& store) {
    return {
        Entry::item(QStringLiteral("Manage Submodules\u2026"),
                    [&store] {
                        // The sheet is presented first and the refresh is asked for afterwards, so
                        // choosing the item again also renews the details.
                        store.setIsSubmodulesSheetPresented(true);
                        store.refreshSubmoduleDetails();
                    }),
        Entry::item(QStringLiteral("Init & Update All (--recursive)"), [&store] { store.updateSubmodules(true, false); }),
    };
}

// The lambdas keep their own copy of the run, so they act on the run the menu was opened for even
// if the list has changed since. Both re-run items make the same call; its last argument is true
// for the failed jobs alone.
QList<SidebarMenuEntry> ciRunMenu(WorkspaceStore& store, const SidebarMenuServices& services,
                                  const CIPipelineRunInfo& run) {
    QList<Entry> entries = {
        Entry::item(QStringLiteral("Inspect Jobs & Live Logs\u2026"), [&store, run] { store.openSidebarCIRun(run); }),
        Entry::divider(),
        Entry::item(QStringLiteral("Re-run Failed Jobs"), [&store, run] { store.rerunSidebarCIRun(run, true); }),
        Entry::item(QStringLiteral("Re-run All Jobs"), [&store, run] { store.rerunSidebarCIRun(run, false); }),
    };
    // The address comes from the server: only a web page is handed to the desktop to open.
    if (run.htmlURL) {
        // Strict parsing leaves a malformed address invalid, where the tolerant mode would try to
        // repair it into something the server did not send.
        const QUrl page(*run.htmlURL, QUrl::StrictMode);
        const QString scheme = page.scheme().toLower();
        if (page.isValid() && !page.host().isEmpty() && (scheme == u"https" || scheme == u"http")) {
            entries += {Entry::divider(), Entry::item(QStringLiteral("Open in Browser"),
                                                      [open = services.openURL, page] { open(page); })};
        }
    }
    return entries;
}

}  // namespace SidebarMenus
