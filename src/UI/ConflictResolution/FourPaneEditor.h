#pragma once

#include <QSplitter>

class ConflictResolverSession;
class EditableTextEditor;
class QLabel;

// The "4-Pane Editor" mode: the file's three index stages side by side, read-only, over the editable
// merged result, which is what is saved in this mode. The load buttons replace the result with a stage.
class FourPaneEditor final : public QSplitter {
    Q_OBJECT
public:
    explicit FourPaneEditor(ConflictResolverSession& session, QWidget* parent = nullptr);

private:
    void showSessionText();

    ConflictResolverSession& m_session;
    EditableTextEditor* m_editor;
    QLabel* m_notKeepableNote;
};
