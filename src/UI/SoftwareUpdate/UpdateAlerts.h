#pragma once

#include <QMessageBox>

#include <memory>

#include "Core/Platform/KelvoUpdaterController.h"
#include "Core/Platform/UpdateCheckOutcome.h"

// The alerts that report update checks. A check the user asked for reports every outcome; an automatic
// check reports only a later version. A build that names no feed says that it does not check.
namespace UpdateAlerts {

// The alert for `outcome`, or null when the outcome is not reported.
std::unique_ptr<QMessageBox> makeAlert(const UpdateCheckOutcome& outcome, const KelvoUpdaterController& controller);

// From now on shows each outcome of `controller` as an application-modal alert. Call once, at start-up,
// for the shared controller.
void install(KelvoUpdaterController& controller = KelvoUpdaterController::shared());

}
