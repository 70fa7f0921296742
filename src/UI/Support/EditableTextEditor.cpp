#include "UI/Support/EditableTextEditor.h"

#include "Core/GitEngine/TextViewRows.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/PlainLabels.h"
#include "UI/Support/PlainToolTip.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <optional>

namespace {

// A placeholder is a character of the document whose format has this object type. Qt clears the object type
// from every text it inserts itself (typed, or put in by an input method), so no text takes the form of a
// placeholder, and a character typed beside one never becomes one. The character kept is in the format too.
constexpr int placeholderObject = QTextFormat::UserObject + 1;
constexpr int keptCharacterProperty = QTextFormat::UserProperty + 1;

bool isPlaceholder(const QTextFormat& format) { return format.objectType() == placeholderObject; }

QChar keptBy(const QTextFormat& format) { return QChar(char16_t(format.intProperty(keptCharacterProperty))); }

QTextCharFormat placeholderFormat(QTextCharFormat format, QChar kept) {
    format.setObjectType(placeholderObject);
    format.setProperty(keptCharacterProperty, int(kept.unicode()));
    return format;
}

// What the document holds for a placeholder: the mark a text view shows for its character, which the
// document keeps as it is (a no-break space is its own mark).
QChar standIn(QChar kept) { return TextViewRows::oneRow(QStringView(&kept, 1)).front(); }

bool holdsPlaceholderCharacter(QStringView text) {
    return std::any_of(text.begin(), text.end(), EditableText::needsPlaceholder);
}

// Whether Qt's editor types the text of `event` rather than ignoring the key, by the rule of its own key
// handling (a format character; no Control chord; a printable, private-use or paired character; a tab).
bool typesText(const QKeyEvent& event) {
    const QString text = event.text();
    if (text.isEmpty()) return false;
    const QChar first = text.front();
    if (first.category() == QChar::Other_Format) return true;
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ShiftModifier | Qt::ControlModifier)) return false;
    return first.isPrint() || first.category() == QChar::Other_PrivateUse ||
           (first.isHighSurrogate() && text.size() > 1 && text[1].isLowSurrogate()) || first == u'\t';
}

}  // namespace

EditableTextEditor::EditableTextEditor(QWidget* parent) : QPlainTextEdit(parent) {}

void EditableTextEditor::load(QStringView text, EditableText::Extent extent) {
    m_form = EditableText::forEditor(text, extent);
    QString shown = m_form.text;
    for (QChar& character : shown)
        if (EditableText::needsPlaceholder(character)) character = standIn(character);
    {
        // One change for the whole text, once the placeholders hold their characters.
        const QSignalBlocker quiet(this);
        setPlainText(shown);
        document()->setUndoRedoEnabled(false);
        QTextCursor cursor(document());
        const QTextCharFormat plain = cursor.charFormat();
        cursor.beginEditBlock();
        for (qsizetype index = 0; index < m_form.text.size();) {
            const QChar kept = m_form.text[index];
            qsizetype end = index + 1;
            if (EditableText::needsPlaceholder(kept)) {
                while (end < m_form.text.size() && m_form.text[end] == kept) ++end;
                cursor.setPosition(int(index));
                cursor.setPosition(int(end), QTextCursor::KeepAnchor);
                cursor.setCharFormat(placeholderFormat(plain, kept));
            }
            index = end;
        }
        cursor.endEditBlock();
        document()->setUndoRedoEnabled(true);
    }
    emit textChanged();
    // A text that cannot be kept is shown, never saved changed.
    setReadOnly(!m_form.isKeepable);
    setToolTip(m_form.isKeepable ? QString() : plainToolTip(EditableText::notKeepableNote()));
}

void EditableTextEditor::loadNothing(const QString& why) {
    load(QString());
    m_form.isKeepable = false;
    setReadOnly(true);
    setToolTip(plainToolTip(why));
}

QString EditableTextEditor::textToSave() const {
    return EditableText::fromEditor(shownText(0, document()->characterCount() - 1), m_form);
}

QLabel* EditableTextEditor::notKeepableNote(QWidget* parent) {
    QLabel* note = plainTextLabel(EditableText::notKeepableNote(), DesignFonts::system(11.5), "notKeepableNote", parent);
    note->setWordWrap(true);
    note->setContentsMargins(12, 6, 12, 6);
    note->hide();
    return note;
}

QMimeData* EditableTextEditor::createMimeDataFromSelection() const {
    const QTextCursor selection = textCursor();
    auto* data = new QMimeData;
    data->setText(EditableText::filePiece(shownText(selection.selectionStart(), selection.selectionEnd()), m_form));
    return data;
}

void EditableTextEditor::insertFromMimeData(const QMimeData* source) {
    if (!source->hasText()) return;
    insertKeeping(source->text());
    ensureCursorVisible();
}

void EditableTextEditor::keyPressEvent(QKeyEvent* event) {
    if (!isReadOnly() && typesText(*event) && holdsPlaceholderCharacter(event->text())) {
        insertKeeping(event->text());
        event->accept();
        return;
    }
    if (!isReadOnly() && event->matches(QKeySequence::InsertLineSeparator)) {
        // Qt would put in U+2028 and show it as a line break; a line break here is the line feed git reads.
        QKeyEvent lineBreak(event->type(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QPlainTextEdit::keyPressEvent(&lineBreak);
        event->setAccepted(lineBreak.isAccepted());
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void EditableTextEditor::inputMethodEvent(QInputMethodEvent* event) {
    if (isReadOnly() || !holdsPlaceholderCharacter(event->commitString())) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    // The committed text goes in here, over what it replaces; the text still being composed as Qt shows it.
    QTextCursor replaced = textCursor();
    replaced.beginEditBlock();
    replaced.removeSelectedText();
    replaced.setPosition(replaced.position() + event->replacementStart());
    replaced.setPosition(replaced.position() + event->replacementLength(), QTextCursor::KeepAnchor);
    setTextCursor(replaced);
    insertKeeping(event->commitString());
    replaced.endEditBlock();
    QInputMethodEvent composing(event->preeditString(), event->attributes());
    QPlainTextEdit::inputMethodEvent(&composing);
    event->accept();
}

void EditableTextEditor::paintEvent(QPaintEvent* event) {
    QPlainTextEdit::paintEvent(event);
    paintPlaceholderMarks();
}

QString EditableTextEditor::shownText(int start, int end) const {
    QString shown;
    for (QTextBlock block = document()->findBlock(start); block.isValid() && block.position() <= end;
         block = block.next()) {
        if (block.position() > start) shown.append(u'\n');  // the end of the row before
        for (QTextBlock::iterator piece = block.begin(); !piece.atEnd(); ++piece) {
            const QTextFragment fragment = piece.fragment();
            const int from = std::max(start, fragment.position());
            const int to = std::min(end, fragment.position() + fragment.length());
            if (from >= to) continue;
            const QTextCharFormat format = fragment.charFormat();
            if (isPlaceholder(format))
                shown.append(QString(to - from, keptBy(format)));
            else
                shown.append(QStringView(fragment.text()).mid(from - fragment.position(), to - from));
        }
    }
    return shown;
}

void EditableTextEditor::insertKeeping(QStringView text) {
    const QString shown = EditableText::shownPiece(text, m_form);
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    const QTextCharFormat plain = cursor.charFormat();
    qsizetype runStart = 0;
    for (qsizetype index = 0; index < shown.size(); ++index) {
        const QChar character = shown[index];
        if (!EditableText::needsPlaceholder(character)) continue;
        cursor.insertText(shown.mid(runStart, index - runStart));
        cursor.insertText(QString(standIn(character)), placeholderFormat(plain, character));
        runStart = index + 1;
    }
    cursor.insertText(shown.mid(runStart));
    cursor.endEditBlock();
    setTextCursor(cursor);
}

// Draws over each placeholder the mark a text view shows for the character it keeps, on a tint, so a kept
// character is seen where it stands.
void EditableTextEditor::paintPlaceholderMarks() {
    QWidget& shownArea = *viewport();
    QPainter painter(&shownArea);
    painter.setFont(font());
    QColor tint = palette().color(QPalette::Highlight);
    tint.setAlphaF(0.3);
    const QColor base = palette().color(QPalette::Base);
    const QColor text = palette().color(QPalette::Text);
    painter.setPen(text);
    const std::optional<QTextCursor> caret = hasFocus() && !isReadOnly() ? std::optional(textCursor()) : std::nullopt;
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        if (cursorRect(QTextCursor(block)).top() > shownArea.height()) break;
        for (QTextBlock::iterator piece = block.begin(); !piece.atEnd(); ++piece) {
            const QTextFragment fragment = piece.fragment();
            if (!isPlaceholder(fragment.charFormat())) continue;
            const QChar kept = keptBy(fragment.charFormat());
            for (int position = fragment.position(); position < fragment.position() + fragment.length(); ++position) {
                QTextCursor at(block);
                at.setPosition(position);
                const QRect left = cursorRect(at);
                at.setPosition(position + 1);
                const QRect cell(left.left(), left.top(), std::max(cursorRect(at).left() - left.left(), 1),
                                 left.height());
                painter.fillRect(cell, base);
                painter.fillRect(cell, tint);
                // A no-break space stays a space: its tint alone marks it.
                if (kept != QChar(0x00A0)) painter.drawText(cell, Qt::AlignCenter, QString(standIn(kept)));
                // A caret standing just before the placeholder stays seen.
                if (caret && caret->position() == position)
                    painter.fillRect(QRect(left.left(), left.top(), 1, left.height()), text);
            }
        }
    }
}
