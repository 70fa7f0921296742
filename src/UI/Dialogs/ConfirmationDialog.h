#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class QVBoxLayout;

// The frame of a confirmation: a heading, a message, an optional note and the choices stacked under them,
// full width, in the order they are added. A choice runs its action and closes the dialog; the cancel
// choice and Escape only close it.
class ConfirmationDialog : public QDialog {
    Q_OBJECT
public:
    enum class ChoiceRole { normal, destructive, cancel };

protected:
    ConfirmationDialog(const QString& windowTitle, QWidget* parent);

    void setHeading(const QString& text);
    void setMessage(const QString& text);
    // An empty note hides it.
    void setNote(const QString& text);
    QPushButton* addChoice(const QString& caption, const QString& objectName, ChoiceRole role,
                           std::function<void()> action = {});

private:
    QLabel* m_heading = nullptr;
    QLabel* m_message = nullptr;
    QLabel* m_note = nullptr;
    QVBoxLayout* m_choices = nullptr;
};
