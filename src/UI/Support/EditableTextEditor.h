#pragma once

#include "Core/GitEngine/EditableText.h"

class QLabel;
class QPlainTextEdit;
class QWidget;

// An editor that saves a file's text: it shows the text through EditableText, with each placeholder marked
// so the character it keeps is seen, and read-only with a plain note when the text cannot be kept.
namespace EditableTextEditor {

// Loads `text` into `editor` and returns the form to save its text back through (EditableText::fromEditor).
EditableText::Form load(QPlainTextEdit& editor, QStringView text,
                        EditableText::Extent extent = EditableText::Extent::file);

// The note shown beside an editor whose text cannot be kept; hidden until then.
QLabel* notKeepableNote(QWidget* parent);

}  // namespace EditableTextEditor
