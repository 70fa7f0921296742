#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

// The row of a remote whose URL is being changed: its name with "Cancel" and "Save URL", and the URL in a
// field below. "Save URL" waits for a non-blank URL.
class RemoteURLEditor final : public QWidget {
    Q_OBJECT
public:
    RemoteURLEditor(const QString& remoteName, const QString& url, QWidget* parent = nullptr);

    QLineEdit* field() const { return m_field; }

signals:
    void urlEdited(const QString& url);
    void cancelled();
    void saved();

private:
    QLineEdit* m_field;
    QPushButton* m_saveButton;
};
