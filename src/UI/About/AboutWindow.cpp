/*
 * Wraps the about view in a window of its own, fixed to the view's size.
 */
#include "UI/About/AboutWindow.h"

#include <QVBoxLayout>

#include "UI/About/KelvoAboutView.h"
#include "UI/DesignSystem/BrandMark.h"
#include "UI/DesignSystem/ScreenFit.h"

// Qt::Window keeps it a separate window despite a parent; the customize hint leaves just title and
// close button.
AboutWindow::AboutWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName("aboutWindow");
    setWindowTitle("About KelvoGit");
    setWindowIcon(BrandMark::applicationIcon());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new KelvoAboutView(this));
    ScreenFit::fixedSize(*this, KelvoAboutView::fixedViewSize);
}
