/*
 * Builds a dialog around one name field and lets the confirm button's enabled state decide whether
 * a rename may start. Each change of the text runs validate, which sets the problem line and the
 * button together; rename then reads the button's state instead of checking the name again. The
 * sheet keeps its own copy of the branch, whose name is the one the typed text is compared with.
 */
#include "UI/RefSheets/RenameBranchSheet.h"

#include "Core/GitEngine/GitArgumentGuards.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/LineLimitedLabel.h"
#include "UI/Sheets/SheetStyle.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

RenameBranchSheet::RenameBranchSheet(WorkspaceStore& store, Branch branch, QWidget* parent)
    : QDialog(parent), m_store(store), m_branch(std::move(branch)) {
    setObjectName("renameBranchSheet");
    setWindowTitle(QStringLiteral("Rename Branch"));
    QVBoxLayout* column = SheetStyle::installColumn(*this, 380);
    column->addLayout(SheetStyle::headerRow(QStringLiteral("pencil"), QStringLiteral("Rename Branch"), this));

    auto* current = SheetStyle::secondaryLabel(QStringLiteral("Current name: ") + m_branch.name, 12, this);
    current->setObjectName("currentNameLabel");
    current->setFont(DesignFonts::monospaced(12));
    column->addWidget(current);

    m_nameField = new QLineEdit(m_branch.name, this);
    m_nameField->setObjectName("branchNameField");
    m_nameField->setPlaceholderText(QStringLiteral("New branch name"));
    column->addWidget(m_nameField);
    m_nameProblem = SheetStyle::problemLabel("branchNameProblem", this);
    column->addWidget(m_nameProblem);

    m_renameButton = SheetStyle::addButtonRow(*column, *this, QStringLiteral("Rename")).confirm;
    m_renameButton->setObjectName("renameButton");
    connect(m_renameButton, &QPushButton::clicked, this, &RenameBranchSheet::rename);
    connect(m_nameField, &QLineEdit::textChanged, this, &RenameBranchSheet::validate);
    // The field received its text before textChanged was connected, so this first pass is what
    // sets the button. The text still equals the old name, so it starts disabled.
    validate();
    m_nameField->setFocus();
    m_nameField->selectAll();
}

void RenameBranchSheet::validate() {
    const QString typed = m_nameField->text();
    const QString trimmed = typed.trimmed();
    // The check sees the name without outer blanks, so "  -x" is judged as "-x".
    const auto problem = optionLikeNameProblem(trimmed, QStringLiteral("branch name"));
    SheetStyle::setProblem(*m_nameProblem, problem.value_or(QString()));
    // The comparison is on the text as typed: the store trims it, so a trailing blank renames to itself.
    m_renameButton->setEnabled(!trimmed.isEmpty() && typed != m_branch.name && !problem);
}

void RenameBranchSheet::rename() {
    // Repeats the button's rule for callers other than a click: the sheet then stays open and the
    // store is not called.
    if (!m_renameButton->isEnabled()) return;
    m_store.renameBranch(m_branch, m_nameField->text());
    accept();
}
