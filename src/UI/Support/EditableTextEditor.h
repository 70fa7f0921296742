#pragma once

#include "Core/GitEngine/EditableText.h"

class QLabel;
class QPlainTextEdit;
class QWidget;

// An editor that saves a file's text: it shows the text through EditableText, with each placeholder marked
// so the character it keeps is seen, and read-only with a plain note when the text cannot be kept.
namespace EditableTextEditor {

// Loads `text` into `editor` and returns the form to save its text back through (textToSave).
EditableText::Form load(QPlainTextEdit& editor, QStringView text,
                        EditableText::Extent extent = EditableText::Extent::file);

// The file's text from what `editor`, loaded with `form`, holds now. It reads the document's own characters
// (a typed no-break space or U+2028 stays itself, where QPlainTextEdit::toPlainText would change it).
QString textToSave(const QPlainTextEdit& editor, const EditableText::Form& form);

// Shows in `editor` that the file's text could not be read as it is: no text, read-only, with `why` as its
// tooltip. The form returned saves nothing.
EditableText::Form loadNothing(QPlainTextEdit& editor, const QString& why);

// The note shown beside an editor whose text cannot be kept; hidden until then.
QLabel* notKeepableNote(QWidget* parent);

}  // namespace EditableTextEditor
