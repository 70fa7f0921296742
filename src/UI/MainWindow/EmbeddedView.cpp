/*
 * Swaps the view a layout shows; either the old or the new one may be null.
 */
#include "UI/MainWindow/EmbeddedView.h"

#include <QLayout>
#include <QWidget>

void replaceEmbeddedView(QLayout* layout, QWidget*& current, QWidget* replacement) {
    if (current) {
        layout->removeWidget(current);
        current->hide();
        current->deleteLater();
    }
    current = replacement;
    if (current) layout->addWidget(current);
}
