/*
 * Collects a remote and three flags for pushing one branch and hands them to the store. The branch
 * is settled once, at construction: the name the store holds for this sheet, or else the
 * checked-out branch. Ticking the force option recolours its box and the Push button. However the
 * dialog ends, done() clears the store's branch name, so the next sheet does not inherit it.
 */
#include "UI/RefSheets/PushOptionsSheet.h"

#include "Core/Models/CheckedOutBranch.h"
#include "Core/Platform/StandardColors.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/RefSheets/RemoteChoiceBox.h"
#include "UI/DesignSystem/PaintedGround.h"
#include "UI/DesignSystem/TextContrast.h"
#include "UI/Sheets/SheetStyle.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A name set in the store wins over the checked-out branch. The result is empty when there is no
// such name and no active repository or no checked-out branch.
QString branchToPush(const WorkspaceStore& store) {
    if (store.pushSheetBranchName()) return *store.pushSheetBranchName();
    const auto repository = store.activeRepository();
    return repository ? checkedOutBranch(repository->currentBranch).value_or(QString()) : QString();
}

} // namespace

PushOptionsSheet::PushOptionsSheet(WorkspaceStore& store, QWidget* parent)
    : QDialog(parent), m_store(store), m_branch(branchToPush(store)) {
    setObjectName("pushOptionsSheet");
    setWindowTitle(QStringLiteral("Push with Options"));
    QVBoxLayout* column = SheetStyle::installColumn(*this, 410);
    // "HEAD" is for the title only. push() passes m_branch itself, which stays empty in this case.
    const QString shownBranch = m_branch.isEmpty() ? QStringLiteral("HEAD") : m_branch;
    column->addLayout(SheetStyle::headerRow(QStringLiteral("arrow.up.to.line"),
                                            QStringLiteral("Push \u201C%1\u201D").arg(shownBranch), this));

    m_remote = new RemoteChoiceBox(m_store, this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Remote"), m_remote);
    column->addLayout(form);

    m_setUpstream = new QCheckBox(QStringLiteral("Set upstream tracking branch (-u)"), this);
    m_setUpstream->setObjectName("setUpstreamCheckBox");
    m_setUpstream->setChecked(true);
    column->addWidget(m_setUpstream);
    m_pushTags = new QCheckBox(QStringLiteral("Push all tags (--tags)"), this);
    m_pushTags->setObjectName("pushTagsCheckBox");
    column->addWidget(m_pushTags);
    m_forceWithLease = new QCheckBox(QStringLiteral("Safe force push (--force-with-lease)"), this);
    m_forceWithLease->setObjectName("forceWithLeaseCheckBox");
    column->addWidget(m_forceWithLease);

    m_pushButton = SheetStyle::addButtonRow(*column, *this, QStringLiteral("Push")).confirm;
    m_pushButton->setObjectName("pushButton");
    connect(m_pushButton, &QPushButton::clicked, this, &PushOptionsSheet::push);
    connect(m_forceWithLease, &QCheckBox::toggled, this, &PushOptionsSheet::showForceColors);
    // toggled fires only on a change, so the first colours are set by hand, after both widgets
    // exist.
    showForceColors();

    m_store.loadActiveRemotes();
}

void PushOptionsSheet::showForceColors() {
    // A force push, even a safe one, can drop others' commits on the remote: it is marked in orange.
    const QColor orange = StandardColors::color(StandardColors::Name::orange, palette());
    const bool force = m_forceWithLease->isChecked();
    // Both palettes start from the dialog's own on every call, so unticking the box drops the
    // orange without a separate reset.
    QPalette togglePalette = palette();
    // The orange is adjusted against the ground behind the box, so the label stays readable on it.
    if (force) togglePalette.setColor(QPalette::WindowText, TextContrast::readable(orange, paintedGround(*m_forceWithLease)));
    m_forceWithLease->setPalette(togglePalette);
    QPalette buttonPalette = palette();
    if (force) buttonPalette.setColor(QPalette::Highlight, orange);
    m_pushButton->setPalette(buttonPalette);
}

// The colours set by showForceColors are derived from the dialog's palette, so they are worked out
// again when it changes.
void PushOptionsSheet::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) showForceColors();
}

void PushOptionsSheet::push() {
    m_store.pushWithOptions(m_remote->selectedRemote(), m_branch, m_setUpstream->isChecked(),
                            m_forceWithLease->isChecked(), m_pushTags->isChecked());
    accept();
}

// accept() and reject() both end in done(), so the name is cleared after a push and after a cancel
// alike. push() is not affected, as it uses the copy in m_branch.
void PushOptionsSheet::done(int result) {
    // The store is changed only when a name is set, so closing a sheet opened for the current
    // branch causes no needless mutation.
    if (m_store.pushSheetBranchName())
        m_store.mutatePushSheetBranchName([](std::optional<QString>& name) { name.reset(); });
    QDialog::done(result);
}
