/*
 * Asks about one folder in a message box that blocks until it is closed, and turns the button
 * pressed into the answer.
 */
#include "UI/Support/FolderAdditionDialogConfirmer.h"

#include "UI/Support/PlainMessageBox.h"

#include <QPushButton>

bool FolderAdditionDialogConfirmer::confirmAddingFolder(const QString& path) {
    // The path comes from outside.
    const auto box = makePlainMessageBox(
        QMessageBox::Question, QStringLiteral("Add Repository?"),
        QStringLiteral("Another application asked KelvoGit to open a folder that is not in your library."),
        QStringLiteral("Add \u201C%1\u201D to the library and open it?").arg(path), m_window);
    box->setObjectName(QStringLiteral("folderAdditionConfirmation"));
    QPushButton* add = box->addButton(QStringLiteral("Add Repository"), QMessageBox::AcceptRole);
    QPushButton* cancel = box->addButton(QMessageBox::Cancel);
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    box->exec();
    // Only the accepting button gives true, so Cancel, Escape and closing the box all count as a
    // refusal.
    return box->clickedButton() == add;
}
