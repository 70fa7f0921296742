#pragma once

#include <QDialog>

#include <functional>

class LineLimitedLabel;
class QPushButton;
class QVBoxLayout;

// The frame of a confirmation: a heading, a message, an optional note and the choices stacked under them,
// full width, in the order they are added. Each text shows a few lines at most, ending in "…" when more
// is left out. A choice runs its action and closes the dialog; the cancel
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
    LineLimitedLabel* m_heading = nullptr;
    LineLimitedLabel* m_message = nullptr;
    LineLimitedLabel* m_note = nullptr;
    QVBoxLayout* m_choices = nullptr;
};
