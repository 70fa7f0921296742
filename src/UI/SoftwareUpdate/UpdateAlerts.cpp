/*
 * Turns the result of an update check into a message box and puts it on screen. The handler that
 * install connects passes each finished check to makeAlert, which decides whether to report it and
 * words the text; alert builds the box itself. A null box ends the handler with nothing shown.
 */
#include "UI/SoftwareUpdate/UpdateAlerts.h"

#include "Core/Models/KelvoBrandInfo.h"
#include "UI/Support/PlainMessageBox.h"

namespace {

QString appName() {
    return KelvoBrandInfo::appName.toString();
}

std::unique_ptr<QMessageBox> alert(QMessageBox::Icon icon, const QString& text, const QString& informativeText) {
    // Addresses and error texts are shown as written, never read as markup.
    auto box = makePlainMessageBox(icon, appName(), text, informativeText, nullptr);
    box->setObjectName("updateAlert");
    box->addButton(QMessageBox::Ok);
    return box;
}

} // namespace

namespace UpdateAlerts {

std::unique_ptr<QMessageBox> makeAlert(const UpdateCheckOutcome& outcome, const KelvoUpdaterController& controller) {
    using Kind = UpdateCheckOutcome::Kind;
    // An automatic check that failed, found nothing newer or is not configured ends here, so the
    // cases below for those kinds serve only checks the user started.
    if (!outcome.userInitiated && outcome.kind != Kind::updateAvailable) return nullptr;
    switch (outcome.kind) {
    case Kind::notConfigured:
        return alert(QMessageBox::Information, "Update checks are not configured in this build.",
                     appName() + " " + controller.currentVersionLabel()
                         + " cannot look for a newer version. Install updates through your system's package manager.");
    case Kind::upToDate:
        return alert(QMessageBox::Information, appName() + " is up to date.",
                     "Version " + outcome.newestVersion + " is the newest version available. You have "
                         + controller.currentVersionLabel() + ".");
    case Kind::updateAvailable:
        return alert(QMessageBox::Information, "A new version of " + appName() + " is available.",
                     appName() + " " + outcome.newestVersion + " is available. You have "
                         + controller.currentVersionLabel()
                         + ". Install the new version through your system's package manager.");
    case Kind::failed:
        return alert(QMessageBox::Warning, "The update check failed.", outcome.errorDescription);
    }
    // Each case above returns, so a new kind needs a case of its own: reaching this line is
    // undefined behaviour.
    Q_UNREACHABLE();
}

void install(KelvoUpdaterController& controller) {
    // The controller is also the context object, so the connection ends with it and the captured
    // reference cannot outlive it. A second call would add a second connection and show two alerts
    // per check.
    QObject::connect(&controller, &KelvoUpdaterController::checkFinished, &controller,
                     [&controller](const UpdateCheckOutcome& outcome) {
                         std::unique_ptr<QMessageBox> box = makeAlert(outcome, controller);
                         if (!box) return;
                         // Modal for the whole application, without a nested event loop: it deletes
                         // itself when dismissed.
                         box->setWindowModality(Qt::ApplicationModal);
                         box->setAttribute(Qt::WA_DeleteOnClose);
                         // Ownership passes to the close attribute; left in the pointer, the box
                         // would be destroyed as soon as this handler returns.
                         box.release()->show();
                     });
}

}
