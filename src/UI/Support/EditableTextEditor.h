#pragma once

#include "Core/GitEngine/EditableText.h"

#include <QPlainTextEdit>

class QLabel;

// An editor that saves a file's text: it shows the text through EditableText, each character Qt's document
// would change held as a placeholder marked so the character it keeps is seen, and read-only with a plain
// note when the text cannot be kept. What is typed, pasted or dropped goes in the same way, and a copy or a
// drag carries the characters themselves.
class EditableTextEditor final : public QPlainTextEdit {
public:
    explicit EditableTextEditor(QWidget* parent = nullptr);

    // Shows `text`, replacing what the editor held.
    void load(QStringView text, EditableText::Extent extent = EditableText::Extent::file);
    // Shows that the file's text could not be read as it is: no text, read-only, with `why` as its tooltip.
    void loadNothing(const QString& why);
    // False when nothing may be saved from the editor (it is read-only then).
    bool isKeepable() const { return m_form.isKeepable; }
    // The file's text from what the editor holds now.
    QString textToSave() const;

    // The note shown beside an editor whose text cannot be kept; hidden until then.
    static QLabel* notKeepableNote(QWidget* parent);

protected:
    QMimeData* createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // What the editor shows from `start` to `end`, each placeholder as its character.
    QString shownText(int start, int end) const;
    // Puts `text` (typed, pasted or dropped) at the caret in place of the selection.
    void insertKeeping(QStringView text);
    void paintPlaceholderMarks();

    EditableText::Form m_form;
};
