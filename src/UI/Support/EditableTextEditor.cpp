#include "UI/Support/EditableTextEditor.h"

#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/PlainLabels.h"
#include "UI/Support/PlainToolTip.h"

#include <QLabel>

#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSyntaxHighlighter>

namespace {

// Marks each placeholder with a tinted background, so a kept character shows where it stands.
class PlaceholderMarks final : public QSyntaxHighlighter {
public:
    PlaceholderMarks(QTextDocument* document, QPlainTextEdit& editor) : QSyntaxHighlighter(document), m_editor(editor) {}

protected:
    void highlightBlock(const QString& text) override {
        QTextCharFormat mark;
        QColor tint = m_editor.palette().color(QPalette::Highlight);
        tint.setAlphaF(0.35);
        mark.setBackground(tint);
        for (qsizetype index = 0; index < text.size(); ++index)
            if (!EditableText::standsFor(text[index]).isNull()) setFormat(int(index), 1, mark);
    }

private:
    QPlainTextEdit& m_editor;
};

}  // namespace

namespace EditableTextEditor {

EditableText::Form load(QPlainTextEdit& editor, QStringView text, EditableText::Extent extent) {
    EditableText::Form form = EditableText::forEditor(text, extent);
    if (!editor.document()->findChild<PlaceholderMarks*>()) new PlaceholderMarks(editor.document(), editor);
    editor.setPlainText(form.text);
    // A text that cannot be kept is shown, never saved changed.
    editor.setReadOnly(!form.isKeepable);
    editor.setToolTip(form.isKeepable ? QString() : plainToolTip(EditableText::notKeepableNote()));
    return form;
}

QLabel* notKeepableNote(QWidget* parent) {
    QLabel* note = plainTextLabel(EditableText::notKeepableNote(), DesignFonts::system(11.5), "notKeepableNote", parent);
    note->setWordWrap(true);
    note->setContentsMargins(12, 6, 12, 6);
    note->hide();
    return note;
}

}  // namespace EditableTextEditor
