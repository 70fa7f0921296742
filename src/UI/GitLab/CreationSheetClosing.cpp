/*
 * Waits for the creation's result, then either accepts the dialog or gives control back to it
 * through the callback.
 */
#include "UI/GitLab/CreationSheetClosing.h"
#include "UI/Support/WhenFinished.h"

#include <QDialog>

void closeWhenCreated(QDialog& sheet, QFuture<bool> creation, std::function<void()> onFailure) {
    whenFinished(&sheet, std::move(creation), [&sheet, onFailure = std::move(onFailure)](bool created) {
        if (created)
            sheet.accept();
        else
            onFailure();
    });
}
