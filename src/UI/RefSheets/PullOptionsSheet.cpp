/*
 * Collects a remote and two flags for a pull and hands them to the store in one call. The
 * constructor builds the form and asks the store to load the remotes, and the Pull button leads to
 * pull(), which reads the fields and closes the dialog.
 */
#include "UI/RefSheets/PullOptionsSheet.h"

#include "Core/Models/CheckedOutBranch.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/RefSheets/RemoteChoiceBox.h"
#include "UI/Sheets/SheetStyle.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

PullOptionsSheet::PullOptionsSheet(WorkspaceStore& store, QWidget* parent) : QDialog(parent), m_store(store) {
    setObjectName("pullOptionsSheet");
    setWindowTitle(QStringLiteral("Pull with Options"));
    QVBoxLayout* column = SheetStyle::installColumn(*this, 400);
    column->addLayout(SheetStyle::headerRow(QStringLiteral("arrow.down.to.line"), QStringLiteral("Pull Changes"), this));

    m_remote = new RemoteChoiceBox(m_store, this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Remote"), m_remote);
    column->addLayout(form);

    // The two boxes are independent: both may be ticked, and both values are passed on as they
    // are.
    m_rebase = new QCheckBox(QStringLiteral("Rebase local commits on top of upstream (--rebase)"), this);
    m_rebase->setObjectName("rebaseCheckBox");
    column->addWidget(m_rebase);
    m_ffOnly = new QCheckBox(QStringLiteral("Fast-forward only (--ff-only)"), this);
    m_ffOnly->setObjectName("ffOnlyCheckBox");
    column->addWidget(m_ffOnly);

    QPushButton* pullButton = SheetStyle::addButtonRow(*column, *this, QStringLiteral("Pull")).confirm;
    pullButton->setObjectName("pullButton");
    connect(pullButton, &QPushButton::clicked, this, &PullOptionsSheet::pull);

    m_store.loadActiveRemotes();
}

void PullOptionsSheet::pull() {
    // The branch is read at the click, not when the sheet opens, so a checkout in between counts.
    // Without an active repository the branch is passed as nullopt.
    const auto repository = m_store.activeRepository();
    m_store.pullWithOptions(m_remote->selectedRemote(),
                            repository ? checkedOutBranch(repository->currentBranch) : std::nullopt,
                            m_rebase->isChecked(), m_ffOnly->isChecked());
    accept();
}
