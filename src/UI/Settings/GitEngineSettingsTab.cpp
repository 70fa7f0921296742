/*
 * Lays out one form: two check boxes bound to stored keys, a button that leads to the identity
 * profiles, and two read-only texts. The check boxes read and write their keys inside
 * settingsToggle, so the tab keeps no copy of their values. The button only sets a store property,
 * and SheetRouter opens the sheet in answer. The label with the git path is kept as a member
 * because showEvent fills it again.
 */
#include "UI/Settings/GitEngineSettingsTab.h"

#include "Core/GitEngine/GitCLIExecutor.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/DesignButton.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/Settings/SettingsForm.h"
#include "UI/Settings/SettingsToggle.h"
#include "UI/Sheets/SheetStyle.h"

#include <QCheckBox>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

GitEngineSettingsTab::GitEngineSettingsTab(WorkspaceStore& store, QWidget* parent) : QWidget(parent) {
    setObjectName("gitEngineSettingsTab");
    // Made without a parent: SettingsForm::scrolling puts it into the scroll area, which then owns
    // it.
    auto* form = new SettingsForm;
    form->addRow(QStringLiteral("Always prefer --force-with-lease over --force"),
                 settingsToggle("forceWithLeaseToggle", forceWithLeaseKey, true, form));
    // The choice is kept for when signing is wired in; until then saying it signs would be a false promise.
    form->addRow(QStringLiteral("Sign commits using user .gitconfig SSH/GPG key"),
                 settingsToggle("signCommitsToggle", signCommitsKey, true, form),
                 QStringLiteral("Not applied yet: git's own commit.gpgsign setting decides whether commits are signed."));

    auto* manage = new DesignButton(QStringLiteral("Manage Profiles & SSH Keys…"), DesignButton::Kind::bordered, form);
    manage->setObjectName("manageIdentityProfilesButton");
    // The store is the connection's context object, so the connection ends with the store and the
    // captured reference is not used after that.
    connect(manage, &DesignButton::clicked, &store, [&store] { store.setIsIdentityProfilesSheetPresented(true); });
    form->addRow(QStringLiteral("Git Identities & SSH Keys"), manage);

    m_gitExecutable = SheetStyle::secondaryLabel({}, 12, form);
    m_gitExecutable->setObjectName("gitExecutablePath");
    m_gitExecutable->setFont(DesignFonts::monospaced(12));
    // Lets the user select and copy the path.
    m_gitExecutable->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(QStringLiteral("Git Executable"), m_gitExecutable);

    QLabel* watcher = SheetStyle::secondaryLabel(QStringLiteral("inotify (150ms debounce)"), 13, form);
    watcher->setObjectName("fileWatcherDescription");
    form->addRow(QStringLiteral("File Watcher"), watcher);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(SettingsForm::scrolling(form, this));
    m_gitExecutable->setText(GitCLIExecutor::resolveGitPath());
}

void GitEngineSettingsTab::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_gitExecutable->setText(GitCLIExecutor::resolveGitPath());
}
