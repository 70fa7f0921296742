#pragma once

#include "Core/Models/AnalyticsCIModels.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// The rules the CI inspector and the sidebar's CI summary share.
namespace CIRules {

// The job to show first: the first whose lower-cased conclusion (else status) is a failure, timeout or
// cancellation, else the first job; none for no jobs.
std::optional<CIJobInfo> failedLikeJob(const QList<CIJobInfo>& jobs);

// `log` without terminal colour and cursor sequences (escape, "[", digits, ";" or "?", one letter);
// everything else stays as it is.
QString withoutTerminalEscapes(QStringView log);

}  // namespace CIRules
