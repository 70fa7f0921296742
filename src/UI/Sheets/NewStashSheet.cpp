/*
 * Builds a small form whose subtitle mirrors the store and whose two inputs are read only when the
 * confirming button is clicked. The constructor lays out the rows, connects the store's signals to
 * showWorkingCopy and then calls it once, so the subtitle is filled from the start and stays
 * current while the sheet exists. save passes both inputs to the store and accepts the dialog,
 * whatever comes of the stash.
 */
#include "UI/Sheets/NewStashSheet.h"

#include "Core/Models/ChangedFileCount.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/Sheets/ElidedLabel.h"
#include "UI/Sheets/SheetStyle.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

NewStashSheet::NewStashSheet(WorkspaceStore& store, QWidget* parent) : QDialog(parent), m_store(store) {
    setObjectName("newStashSheet");
    setWindowTitle(QStringLiteral("Save Stash"));
    QVBoxLayout* column = SheetStyle::installColumn(*this, 380);
    column->addLayout(SheetStyle::headerRow(QStringLiteral("archivebox.fill"), QStringLiteral("Save Stash"), this));

    m_subtitle = new ElidedLabel(Qt::ElideMiddle, this);
    m_subtitle->setObjectName("subtitleLabel");
    m_subtitle->setFont(SheetStyle::font(font(), 12));
    SheetStyle::showAsSecondaryText(*m_subtitle);
    column->addWidget(m_subtitle);

    m_messageField = new QLineEdit(this);
    m_messageField->setObjectName("stashMessageField");
    m_messageField->setPlaceholderText(QStringLiteral("Stash message (optional)"));
    column->addWidget(m_messageField);

    m_includeUntracked = new QCheckBox(QStringLiteral("Include untracked files (-u)"), this);
    m_includeUntracked->setObjectName("includeUntrackedCheckBox");
    m_includeUntracked->setChecked(true);
    column->addWidget(m_includeUntracked);

    QPushButton* saveButton = SheetStyle::addButtonRow(*column, *this, QStringLiteral("Save Stash")).confirm;
    saveButton->setObjectName("saveStashButton");
    connect(saveButton, &QPushButton::clicked, this, &NewStashSheet::save);

    // The subtitle depends on which repository is active and on that repository's data, so both
    // signals refresh it. With the sheet as the receiver, the connections end when it is
    // destroyed, even if the store lives on.
    connect(&m_store, &WorkspaceStore::activeRepositoryIDChanged, this, &NewStashSheet::showWorkingCopy);
    connect(&m_store, &WorkspaceStore::repositoriesChanged, this, &NewStashSheet::showWorkingCopy);
    showWorkingCopy();
    m_messageField->setFocus();
}

void NewStashSheet::showWorkingCopy() {
    const auto repository = m_store.activeRepository();
    const int fileCount = repository ? changedFileCount(repository->workingCopyFiles) : 0;
    // The count goes in first and the branch name last, so a "%" in the name is not taken for a
    // place marker. Without an active repository the text speaks of 0 files from HEAD.
    m_subtitle->setFullText(QStringLiteral("Temporarily store %1 working copy file(s) from %2.")
                                .arg(fileCount)
                                .arg(repository ? repository->currentBranch : QStringLiteral("HEAD")));
}

void NewStashSheet::save() {
    m_store.createStash(m_messageField->text(), m_includeUntracked->isChecked());
    accept();
}
