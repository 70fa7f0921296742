#pragma once

#include <QEvent>

#include <functional>
#include <initializer_list>

class QObject;

// Calls `apply` now, and again each time `watched` receives one of `events`, for as long as `owner` lives
// (by default `watched` itself). A colour or symbol chosen against a widget's palette and the ground under
// it is chosen once in the appearance it was built in; this keeps it following a switch of appearance or a
// move to another ground (a new palette, a new parent, a new style).
void keepApplied(QObject& watched, std::initializer_list<QEvent::Type> events, std::function<void()> apply,
                 QObject* owner = nullptr);
