#include "UI/Support/PlainMessageBox.h"

#include <QLabel>

std::unique_ptr<QMessageBox> makePlainMessageBox(QMessageBox::Icon icon, const QString& title, const QString& text,
                                                 const QString& informativeText, QWidget* parent) {
    // The texts are set only once the labels are plain: a label given markup lays it out (and loads its
    // images) at once.
    auto box = std::make_unique<QMessageBox>(icon, title, QString(), QMessageBox::NoButton, parent);
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
    if (informativeText.isEmpty()) return box;
    // Qt makes the informative label on first use: a text that cannot be markup makes it, then it turns plain.
    box->setInformativeText(QStringLiteral(" "));
    if (auto* informative = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
        informative->setTextFormat(Qt::PlainText);
    box->setInformativeText(informativeText);
    return box;
}
