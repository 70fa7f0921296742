#pragma once

#include <QWidget>

class ConflictResolverSession;
class QLabel;
class QPushButton;

// The resolver's bottom bar: whether the output still holds conflict markers, the external merge tool,
// Cancel (Escape) and "Save & Mark Resolved" (Return), which is enabled only for a loaded text document
// without markers.
class ConflictResolverFooter final : public QWidget {
    Q_OBJECT
public:
    explicit ConflictResolverFooter(ConflictResolverSession& session, QWidget* parent = nullptr);

    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* externalToolButton() const { return m_externalTool; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void showState();

    ConflictResolverSession& m_session;
    QLabel* m_symbol;
    QLabel* m_status;
    QPushButton* m_externalTool;
    QPushButton* m_cancel;
    QPushButton* m_save;
};
