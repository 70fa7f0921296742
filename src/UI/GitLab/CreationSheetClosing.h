#pragma once

#include <QFuture>

#include <functional>

class QDialog;

// A create sheet closes only once its creation succeeded; after a failure (which the store reports) it calls
// `onFailure`, so the sheet can be used again. A sheet closed meanwhile is left alone.
void closeWhenCreated(QDialog& sheet, QFuture<bool> creation, std::function<void()> onFailure);
