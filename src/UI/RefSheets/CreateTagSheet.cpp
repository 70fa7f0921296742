/*
 * Asks for a tag name and an optional message, then has the store create the tag at the commit
 * given to the constructor. Each edit of the name runs validate(), which alone decides whether the
 * button is enabled, and create() relies on that state instead of checking the name again.
 */
#include "UI/RefSheets/CreateTagSheet.h"

#include "Core/GitEngine/GitArgumentGuards.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/LineLimitedLabel.h"
#include "UI/Sheets/SheetStyle.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CreateTagSheet::CreateTagSheet(WorkspaceStore& store, Commit commit, QWidget* parent)
    : QDialog(parent), m_store(store), m_commit(std::move(commit)) {
    setObjectName("createTagSheet");
    setWindowTitle(QStringLiteral("New Tag"));
    QVBoxLayout* column = SheetStyle::installColumn(*this, 390);
    column->addLayout(
        SheetStyle::headerRow(QStringLiteral("tag.fill"), QStringLiteral("Create Tag at ") + m_commit.shortSHA(), this));

    m_nameField = new QLineEdit(this);
    m_nameField->setObjectName("tagNameField");
    m_nameField->setPlaceholderText(QStringLiteral("Tag name (e.g. v1.0.0)"));
    column->addWidget(m_nameField);
    m_nameProblem = SheetStyle::problemLabel("tagNameProblem", this);
    column->addWidget(m_nameProblem);

    m_messageField = new QLineEdit(this);
    m_messageField->setObjectName("tagMessageField");
    m_messageField->setPlaceholderText(QStringLiteral("Annotation message (optional \u2014 creates annotated tag)"));
    column->addWidget(m_messageField);

    m_createButton = SheetStyle::addButtonRow(*column, *this, QStringLiteral("Create Tag")).confirm;
    m_createButton->setObjectName("createTagButton");
    connect(m_createButton, &QPushButton::clicked, this, &CreateTagSheet::create);
    connect(m_nameField, &QLineEdit::textChanged, this, &CreateTagSheet::validate);
    // textChanged has not fired yet, so this first call is what disables the button for the empty
    // name.
    validate();
    m_nameField->setFocus();
}

void CreateTagSheet::validate() {
    // A name of spaces alone trims to nothing and keeps the button disabled, though it is not
    // empty as typed.
    const QString trimmed = m_nameField->text().trimmed();
    const auto problem = optionLikeNameProblem(trimmed, QStringLiteral("tag name"));
    SheetStyle::setProblem(*m_nameProblem, problem.value_or(QString()));
    m_createButton->setEnabled(!trimmed.isEmpty() && !problem);
}

void CreateTagSheet::create() {
    if (!m_createButton->isEnabled()) return;
    m_store.createTag(m_nameField->text(), m_messageField->text(), m_commit.sha);
    // No result of createTag() is read, so the sheet closes whatever its outcome.
    accept();
}
