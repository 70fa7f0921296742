#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;

// The one-line commit summary in a rounded field, with a counter of the characters left before the
// recommended 50 (user-perceived characters, so a combined emoji counts once). Below zero the counter turns
// orange; it never stops the user.
class CommitSubjectField final : public QWidget {
    Q_OBJECT
public:
    static constexpr int softSubjectLimit = 50;

    explicit CommitSubjectField(QWidget* parent = nullptr);

    QLineEdit& lineEdit() const { return *m_edit; }
    // The number the counter shows for `subject`: the limit minus its characters, untrimmed.
    static qsizetype remainingCharacters(const QString& subject);
    bool isCounterOverLimit() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refreshCounter();

    QLineEdit* m_edit;
    QLabel* m_counter;
};
