#include "UI/MainWindow/MainWindow.h"

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName("mainWindow");
    setWindowTitle("Repositories");
    setMinimumSize(minimumWindowSize);
    resize(defaultSize);
}
