#pragma once

#include <QString>

// A tooltip that shows `text` exactly as it is. Qt guesses whether a tooltip is markup, so text taken
// from data (a path, a name) is escaped and marked as rich text, which then shows it literally on one line.
inline QString plainToolTip(const QString& text) {
    return QStringLiteral("<p style=\"white-space:pre\">") + text.toHtmlEscaped() + QStringLiteral("</p>");
}
