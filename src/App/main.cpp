#include <QApplication>
#include <QGuiApplication>

#include "UI/MainWindow/MainWindow.h"

int main(int argc, char* argv[]) {
    QApplication::setApplicationName("KelvoGit");
    QApplication::setOrganizationName("KelvoGit");
    QApplication application(argc, argv);

    MainWindow window;
    window.show();
    return QApplication::exec();
}
