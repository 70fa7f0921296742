#pragma once

#include <QWidget>

class QButtonGroup;
class QComboBox;
class QLineEdit;
class WorkspaceStore;

// The archive mode of the patches and archive sheet: a ref (HEAD, a local branch, a tag or any ref typed
// in), a format (zip or tar.gz) and the export, which asks where to save.
class ArchiveExportPane final : public QWidget {
public:
    explicit ArchiveExportPane(WorkspaceStore& store, QWidget* parent = nullptr);

    QString archiveRef() const;
    QString archiveFormat() const;

private:
    void showRef(const QString& ref);

    WorkspaceStore& m_store;
    QComboBox* m_refPicker;
    QLineEdit* m_customRef;
    QButtonGroup* m_formats;
};
