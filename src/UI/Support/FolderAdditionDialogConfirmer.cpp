#include "UI/Support/FolderAdditionDialogConfirmer.h"

#include <QMessageBox>
#include <QPushButton>

bool FolderAdditionDialogConfirmer::confirmAddingFolder(const QString& path) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Add Repository?"),
                    QStringLiteral("Another application asked KelvoGit to open a folder that is not in your library."),
                    QMessageBox::NoButton, m_window);
    box.setObjectName(QStringLiteral("folderAdditionConfirmation"));
    // The path comes from outside: shown as plain text, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(QStringLiteral("Add \u201C%1\u201D to the library and open it?").arg(path));
    QPushButton* add = box.addButton(QStringLiteral("Add Repository"), QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == add;
}
