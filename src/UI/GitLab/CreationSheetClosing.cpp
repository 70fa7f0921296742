#include "UI/GitLab/CreationSheetClosing.h"

#include <QDialog>
#include <QPointer>

void closeWhenCreated(QDialog& sheet, QFuture<bool> creation, std::function<void()> onFailure) {
    // The store's operations end on the main thread.
    creation.then(QtFuture::Launch::Sync,
                  [sheet = QPointer<QDialog>(&sheet), onFailure = std::move(onFailure)](bool created) {
                      if (!sheet) return;
                      if (created)
                          sheet->accept();
                      else
                          onFailure();
                  });
}
