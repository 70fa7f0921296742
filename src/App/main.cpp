#include "Core/Platform/SingleInstanceChannel.h"
#include "UI/App/KelvoGitApp.h"
#include "UI/DesignSystem/BrandMark.h"
#include "UI/DesignSystem/ReadablePalette.h"
#include "UI/SoftwareUpdate/UpdateAlerts.h"

#include <QApplication>
#include <QGuiApplication>

int main(int argc, char* argv[]) {
    QApplication::setApplicationName("KelvoGit");
    QApplication::setOrganizationName("KelvoGit");
    QApplication application(argc, argv);
    // Ties the windows to kelvogit.desktop, which also makes this the handler of kelvogit: links.
    QGuiApplication::setDesktopFileName("kelvogit");

    // One instance per user: a later launch gives its arguments (a kelvogit: link, say) to the running one.
    const QStringList arguments = QApplication::arguments().mid(1);
    SingleInstanceChannel instanceChannel(SingleInstanceChannel::defaultServerName());
    if (instanceChannel.handOverOrListen(arguments)) return 0;

    ReadablePalette::install(application);
    QApplication::setWindowIcon(BrandMark::applicationIcon());
    UpdateAlerts::install();
    KelvoGitApp app;
    QObject::connect(&instanceChannel, &SingleInstanceChannel::argumentsReceived, &app,
                     &KelvoGitApp::openLaunchArguments);
    app.openLaunchArguments(arguments);
    return QApplication::exec();
}
