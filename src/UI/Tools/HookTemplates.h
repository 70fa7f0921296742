#pragma once

#include <QList>
#include <QString>

// The scripts the hooks manager offers for a new hook: the menu title, the hook name and the text.
struct HookTemplate {
    QString menuTitle;
    QString hookName;
    QString script;
};

QList<HookTemplate> hookTemplates();
