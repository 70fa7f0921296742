#include "UI/Support/EditableTextEditor.h"

#include "Core/GitEngine/TextViewRows.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/PlainLabels.h"
#include "UI/Support/PlainToolTip.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextDocument>

#include <optional>

namespace {

// Draws over each placeholder the editor shows the mark a text view shows for the character it keeps (a
// private-use code point has no glyph of its own), on a tint, so a kept character is seen where it stands.
class PlaceholderMarks final : public QObject {
public:
    explicit PlaceholderMarks(QPlainTextEdit& editor) : QObject(&editor), m_editor(editor) {
        setObjectName(QStringLiteral("placeholderMarks"));
        editor.viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || m_painting) return false;
        // The editor paints its text first; the marks go over it.
        m_painting = true;
        QCoreApplication::sendEvent(watched, event);
        m_painting = false;
        paintMarks();
        return true;
    }

private:
    void paintMarks() {
        QWidget& viewport = *m_editor.viewport();
        QPainter painter(&viewport);
        painter.setFont(m_editor.font());
        QColor tint = m_editor.palette().color(QPalette::Highlight);
        tint.setAlphaF(0.3);
        const QColor base = m_editor.palette().color(QPalette::Base);
        const QColor text = m_editor.palette().color(QPalette::Text);
        painter.setPen(text);
        const std::optional<QTextCursor> caret =
            m_editor.hasFocus() && !m_editor.isReadOnly() ? std::optional(m_editor.textCursor()) : std::nullopt;
        QTextBlock block = m_editor.cursorForPosition(QPoint(0, 0)).block();
        for (; block.isValid(); block = block.next()) {
            const QString row = block.text();
            const QRect start = m_editor.cursorRect(QTextCursor(block));
            if (start.top() > viewport.height()) break;
            for (qsizetype index = 0; index < row.size(); ++index) {
                const QChar original = EditableText::standsFor(row[index]);
                if (original.isNull()) continue;
                QTextCursor at(block);
                at.setPosition(block.position() + int(index));
                const QRect left = m_editor.cursorRect(at);
                at.setPosition(block.position() + int(index) + 1);
                const QRect cell(left.left(), left.top(), std::max(m_editor.cursorRect(at).left() - left.left(), 1),
                                 left.height());
                painter.fillRect(cell, base);
                painter.fillRect(cell, tint);
                // A no-break space stays a space: its tint alone marks it.
                if (original != QChar(0x00A0))
                    painter.drawText(cell, Qt::AlignCenter, TextViewRows::oneRow(QStringView(&original, 1)));
                // A caret standing just before the placeholder stays seen.
                if (caret && caret->position() == block.position() + int(index))
                    painter.fillRect(QRect(left.left(), left.top(), 1, left.height()), text);
            }
        }
    }

    QPlainTextEdit& m_editor;
    bool m_painting = false;
};

}  // namespace

namespace EditableTextEditor {

EditableText::Form load(QPlainTextEdit& editor, QStringView text, EditableText::Extent extent) {
    EditableText::Form form = EditableText::forEditor(text, extent);
    if (!editor.findChild<QObject*>(QStringLiteral("placeholderMarks"), Qt::FindDirectChildrenOnly))
        new PlaceholderMarks(editor);
    editor.setPlainText(form.text);
    // A text that cannot be kept is shown, never saved changed.
    editor.setReadOnly(!form.isKeepable);
    editor.setToolTip(form.isKeepable ? QString() : plainToolTip(EditableText::notKeepableNote()));
    return form;
}

QString textToSave(const QPlainTextEdit& editor, const EditableText::Form& form) {
    QString shown;
    const QTextDocument& document = *editor.document();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin()) shown.append(u'\n');
        shown.append(block.text());
    }
    return EditableText::fromEditor(shown, form);
}

EditableText::Form loadNothing(QPlainTextEdit& editor, const QString& why) {
    EditableText::Form form = load(editor, QString());
    form.isKeepable = false;
    editor.setReadOnly(true);
    editor.setToolTip(plainToolTip(why));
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
