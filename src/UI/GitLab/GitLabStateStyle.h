#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

// How the GitLab screens show a merge request's state and a pipeline's status: a symbol and a colour per
// word (compared exactly), and the word with each space-separated part capitalised.
namespace GitLabStateStyle {

QString mergeRequestSymbol(const QString& state);  // merged, closed, else open
QColor mergeRequestColor(const QString& state, const QPalette& palette);
QString pipelineSymbol(const QString& status);
QColor pipelineColor(const QString& status, const QPalette& palette);
// "opened" gives "Opened", "waiting for resource" gives "Waiting For Resource".
QString capitalized(const QString& word);

}  // namespace GitLabStateStyle
