/*
 * Maps state and status words to symbols and colours through plain comparisons, with a fallback
 * for unknown words. Symbol and colour functions come in pairs that test the same words, so a word
 * added to one belongs in the other too.
 */
#include "UI/GitLab/GitLabStateStyle.h"

#include "Core/Platform/StandardColors.h"
#include "UI/DesignSystem/ForegroundStyle.h"

#include <QStringList>

using StandardColors::Name;

namespace GitLabStateStyle {

QString mergeRequestSymbol(const QString& state) {
    if (state == u"merged") return QStringLiteral("arrow.triangle.merge");
    if (state == u"closed") return QStringLiteral("xmark.circle");
    // Any other word lands here, including an empty one or "Merged" with a capital.
    return QStringLiteral("arrow.triangle.pull");
}

QColor mergeRequestColor(const QString& state, const QPalette& palette) {
    if (state == u"merged") return StandardColors::color(Name::purple, palette);
    if (state == u"closed") return StandardColors::color(Name::red, palette);
    return StandardColors::color(Name::orange, palette);
}

QString pipelineSymbol(const QString& status) {
    if (status == u"success") return QStringLiteral("checkmark.circle.fill");
    if (status == u"failed") return QStringLiteral("xmark.circle.fill");
    // Both unfinished states share the clock.
    if (status == u"running" || status == u"pending") return QStringLiteral("clock.fill");
    return QStringLiteral("minus.circle.fill");
}

QColor pipelineColor(const QString& status, const QPalette& palette) {
    if (status == u"success") return StandardColors::color(Name::green, palette);
    if (status == u"failed") return StandardColors::color(Name::red, palette);
    if (status == u"running" || status == u"pending") return StandardColors::color(Name::orange, palette);
    return ForegroundStyle::secondary(palette);
}

// Empty parts are kept, so double spaces survive and an empty word stays empty. The rest of each
// part is lowered: "MERGED" gives "Merged".
QString capitalized(const QString& word) {
    QStringList parts = word.split(u' ');
    for (QString& part : parts) {
        if (!part.isEmpty()) part = part.left(1).toUpper() + part.mid(1).toLower();
    }
    return parts.join(u' ');
}

}  // namespace GitLabStateStyle
