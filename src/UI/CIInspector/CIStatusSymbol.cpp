/*
 * Maps a state word to a symbol and colour through a chain of comparisons, ending in a neutral
 * fallback.
 */
#include "UI/CIInspector/CIStatusSymbol.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "UI/DesignSystem/ForegroundStyle.h"

CIStatusSymbol CIStatusSymbol::of(const QString& status, const std::optional<QString>& conclusion,
                                  const QPalette& palette) {
    // A conclusion hides the status: "completed" with "failure" is judged as "failure".
    const QString key = conclusion.value_or(status).toLower();
    if (key == u"success" || key == u"passed") return {QStringLiteral("checkmark.circle.fill"), KelvoTheme::aquamarine()};
    if (key == u"failure" || key == u"failed" || key == u"timed_out")
        return {QStringLiteral("xmark.circle.fill"), KelvoTheme::coralSignal()};
    if (key == u"in_progress" || key == u"running" || key == u"queued" || key == u"pending")
        return {QStringLiteral("clock.fill"), StandardColors::color(StandardColors::Name::orange, palette)};
    // Unknown words land here, as does an empty conclusion, even while the status says "running".
    return {QStringLiteral("minus.circle.fill"), ForegroundStyle::secondary(palette)};
}
