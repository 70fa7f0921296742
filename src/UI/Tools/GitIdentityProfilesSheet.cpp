/*
 * Builds a window-modal dialog from a shared header, two scrolling tab pages and a footer, and
 * keeps one header line in step with the store. The segmented control drives the page stack by
 * index. Three store signals lead to the same method, which reads the repository and identity
 * afresh instead of relying on signal arguments. The constructor connects these signals and shows
 * what the store already holds before it asks for a refresh, so a result that arrives later still
 * reaches the line.
 */
#include "UI/Tools/GitIdentityProfilesSheet.h"

#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ScreenFit.h"
#include "UI/Sheets/ElidedLabel.h"
#include "UI/Sheets/SegmentedControl.h"
#include "UI/Sheets/SheetStyle.h"
#include "UI/Tools/IdentityProfilesTab.h"
#include "UI/Tools/SSHKeysTab.h"
#include "UI/Sheets/ToolSheetFrame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// A tab's content in a scroll view of its own, so each keeps its scroll position while the other shows.
QScrollArea* scrolling(QWidget* content, QWidget* parent) {
    auto* area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width. With the horizontal bar off, anything wider than
    // the viewport could not be scrolled to.
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The area takes ownership of the content here, which is why the tabs are created without a
    // parent.
    area->setWidget(content);
    return area;
}

}  // namespace

GitIdentityProfilesSheet::GitIdentityProfilesSheet(WorkspaceStore& store, QWidget* parent, const QString& sshPath)
    : QDialog(parent), m_store(store) {
    setObjectName(QStringLiteral("gitIdentityProfilesSheet"));
    setWindowTitle(QStringLiteral("Git Identities & SSH Keys"));
    setWindowModality(Qt::WindowModal);
    ScreenFit::fixedSize(*this, QSize(780, 560));

    const ToolSheetFrame::Header header = ToolSheetFrame::header(
        QStringLiteral("person.badge.key.fill"), QStringLiteral("Git Identities & SSH Keys"), QString(), this);
    // The repository's name and its configured name and email are any length: one line, ending in "…".
    m_identityLine = new ElidedLabel(Qt::ElideRight, header.strip);
    m_identityLine->setObjectName("identityLine");
    m_identityLine->setFont(DesignFonts::monospaced(11));
    SheetStyle::showAsSecondaryText(*m_identityLine);
    header.titles->addWidget(m_identityLine);
    m_tabs = new SegmentedControl({QStringLiteral("Git Profiles"), QStringLiteral("SSH Keys")}, header.strip);
    m_tabs->setObjectName(QStringLiteral("identitySectionPicker"));
    m_tabs->setTitledWidth(210);
    header.row->addWidget(m_tabs);

    m_pages = new QStackedWidget(this);
    // The pages must be added in the order of the segment titles, because the control's index goes
    // straight to the stack: 0 shows the profiles, 1 the SSH keys.
    m_pages->addWidget(scrolling(new IdentityProfilesTab(store), m_pages));
    m_pages->addWidget(scrolling(new SSHKeysTab(store, sshPath), m_pages));
    connect(m_tabs, &SegmentedControl::currentIndexChanged, m_pages, &QStackedWidget::setCurrentIndex);

    ToolSheetFrame::assemble(*this, header.strip, m_pages, ToolSheetFrame::footer(*this, QStringLiteral("Done")));
    for (const auto signal : {&WorkspaceStore::activeRepoIdentityChanged, &WorkspaceStore::activeRepositoryIDChanged,
                              &WorkspaceStore::repositoriesChanged})
        connect(&store, signal, this, &GitIdentityProfilesSheet::showIdentityLine);
    showIdentityLine();
    store.refreshActiveRepoIdentity();
    store.refreshSSHKeys();
}

void GitIdentityProfilesSheet::showIdentityLine() {
    const auto repository = m_store.activeRepository();
    // Without an active repository the line is hidden and keeps its old text; the return below
    // also keeps the empty optional from being read.
    m_identityLine->setVisible(repository.has_value());
    if (!repository) return;
    const RepoGitIdentity& identity = m_store.activeRepoIdentity();
    // One arg() call fills all three places in a single pass, so a "%2" inside a repository name
    // stays as typed. Chained calls would replace it with the user name.
    m_identityLine->setFullText(QStringLiteral("Active repo \u201C%1\u201D: %2 <%3>")
                                .arg(repository->name,
                                     identity.userName.isEmpty() ? QStringLiteral("(unset)") : identity.userName,
                                     identity.userEmail.isEmpty() ? QStringLiteral("unset") : identity.userEmail));
}
