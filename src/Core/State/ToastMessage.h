#pragma once

#include <QString>
#include <QUuid>

// One short report shown over the main window: what happened, the symbol shown before it, and whether it
// is a failure or refusal. Every toast gets a fresh id, so showing the same text twice is two toasts.
struct ToastMessage {
    QUuid id = QUuid::createUuid();
    QString title{};
    QString symbol{};
    bool isError = false;

    bool operator==(const ToastMessage&) const = default;
};
