#pragma once

// Stands in for a sheet whose feature is not part of this build: it names the sheet (and what it was
// opened for) and offers only Close, so every store property that presents a sheet already opens and
// closes something.

#include <QDialog>
#include <QString>

class PlaceholderSheet final : public QDialog {
    Q_OBJECT
public:
    // `sheetName` is the name of the sheet this one stands in for ("PullOptionsSheet"), `title` what the
    // user reads ("Pull Options"), `detail` what it was opened for (a commit, a path), may be empty.
    PlaceholderSheet(const QString& sheetName, const QString& title, const QString& detail, QWidget* parent);

    const QString& sheetName() const { return m_sheetName; }

private:
    QString m_sheetName;
};
