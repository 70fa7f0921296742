#include "UI/Sheets/NewBranchSheet.h"

#include "Core/GitEngine/BranchNameRules.h"
#include "Core/Models/BranchRef.h"
#include "Core/Models/ShortCommitID.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/LineLimitedLabel.h"
#include "UI/Sheets/ElidedLabel.h"
#include "UI/Sheets/SheetStyle.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A commit's full hash reads as its short form; a branch, also one given in full, by its name.
QString shortenedStartPoint(const QString& startPoint) {
    return isFullCommitHash(startPoint) ? shortCommitID(startPoint) : plainRefName(startPoint);
}

}  // namespace

NewBranchSheet::NewBranchSheet(WorkspaceStore& store, QWidget* parent) : QDialog(parent), m_store(store) {
    setObjectName("newBranchSheet");
    setWindowTitle(QStringLiteral("Create New Branch"));
    QVBoxLayout* column = SheetStyle::installColumn(*this, 390);
    column->addLayout(SheetStyle::headerRow(QStringLiteral("arrow.triangle.branch"), QStringLiteral("Create New Branch"), this));

    m_subtitle = new ElidedLabel(Qt::ElideMiddle, this);
    m_subtitle->setObjectName("subtitleLabel");
    m_subtitle->setFont(SheetStyle::font(font(), 12));
    SheetStyle::showAsSecondaryText(*m_subtitle);
    column->addWidget(m_subtitle);

    m_nameField = new QLineEdit(QStringLiteral("feature/"), this);
    m_nameField->setObjectName("branchNameField");
    m_nameField->setPlaceholderText(QStringLiteral("Branch name (use / to group in sidebar)"));
    column->addWidget(m_nameField);

    // A name git would refuse, or one that cannot sit beside the branches there, is explained here rather
    // than in git's words after closing.
    m_nameProblem = SheetStyle::problemLabel("branchNameProblem", this);
    column->addWidget(m_nameProblem);

    m_checkout = new QCheckBox(QStringLiteral("Checkout new branch immediately"), this);
    m_checkout->setObjectName("checkoutCheckBox");
    m_checkout->setChecked(true);
    column->addWidget(m_checkout);

    m_createButton = SheetStyle::addButtonRow(*column, *this, QStringLiteral("Create Branch")).confirm;
    m_createButton->setObjectName("createBranchButton");
    connect(m_createButton, &QPushButton::clicked, this, &NewBranchSheet::create);
    connect(m_nameField, &QLineEdit::textChanged, this, &NewBranchSheet::validate);

    // The start point is asked for together with the sheet and holds only for this opening.
    connect(this, &QDialog::finished, &m_store, [&store = m_store] { store.setNewBranchStartPoint(QString()); });
    connect(&m_store, &WorkspaceStore::activeRepositoryIDChanged, this, &NewBranchSheet::showStartingPoint);
    connect(&m_store, &WorkspaceStore::repositoriesChanged, this, &NewBranchSheet::showStartingPoint);
    connect(&m_store, &WorkspaceStore::activeRepositoryIDChanged, this, &NewBranchSheet::validate);
    connect(&m_store, &WorkspaceStore::repositoriesChanged, this, &NewBranchSheet::validate);
    showStartingPoint();
    validate();
    m_nameField->setFocus();
}

void NewBranchSheet::setVisible(bool visible) {
    QDialog::setVisible(visible);
    // Showing a dialog focuses its field as if by Tab, which selects the text: typing would replace the
    // "feature/" prefix instead of continuing it.
    if (visible) {
        m_nameField->deselect();
        m_nameField->end(/*mark*/ false);
    }
}

void NewBranchSheet::showStartingPoint() {
    const auto repository = m_store.activeRepository();
    const QString& startPoint = m_store.newBranchStartPoint();
    const QString start = !startPoint.isEmpty() ? shortenedStartPoint(startPoint)
                                                : (repository ? repository->currentBranch : QStringLiteral("HEAD"));
    m_subtitle->setFullText(QStringLiteral("Starting from %1 in %2")
                                .arg(start,
                                     repository ? repository->name : QStringLiteral("Repository")));
}

void NewBranchSheet::validate() {
    const QString name = BranchNameRules::normalized(m_nameField->text());
    QStringList localBranches;
    if (const auto repository = m_store.activeRepository()) {
        for (const Branch& branch : repository->branches)
            if (!branch.isRemote) localBranches.append(branch.name);
    }
    // A name ending in "/" (the "feature/" it opens with) is still being typed: it waits for the rest
    // without a message, unless an existing branch already rules it out.
    const bool unfinished = name.isEmpty() || name.endsWith(u'/');
    auto problem = BranchNameRules::clashWithExisting(name, localBranches);
    if (!problem && !unfinished) problem = BranchNameRules::formatProblem(name);
    SheetStyle::setProblem(*m_nameProblem, problem.value_or(QString()));
    m_createButton->setEnabled(!unfinished && !problem);
}

void NewBranchSheet::create() {
    const QString& startPoint = m_store.newBranchStartPoint();
    m_store.createBranch(m_nameField->text(), m_checkout->isChecked(),
                         startPoint.isEmpty() ? std::nullopt : std::optional(startPoint));
    accept();
}
