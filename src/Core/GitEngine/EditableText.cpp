#include "Core/GitEngine/EditableText.h"

namespace EditableText {

namespace {

// Every line ending inside the text (and, for a run of lines, its end) is CR LF, and there is at least one.
bool allLinesEndCrLf(QStringView text, Extent extent) {
    qsizetype endings = 0;
    for (qsizetype index = 0; index < text.size(); ++index) {
        if (text[index] != u'\n') continue;
        if (index == 0 || text[index - 1] != u'\r') return false;
        ++endings;
    }
    if (extent == Extent::lines && !text.isEmpty()) {
        if (!text.endsWith(u'\r')) return false;
        ++endings;
    }
    return endings > 0;
}

}  // namespace

Form forEditor(QStringView text, Extent extent) {
    Form form;
    form.extent = extent;
    form.holdsNoLines = extent == Extent::lines && text.isNull();
    if (!text.isValidUtf16()) {
        form.isKeepable = false;
        form.text = text.toString();
        return form;
    }
    form.endsLinesCrLf = allLinesEndCrLf(text, extent);
    form.text.reserve(text.size());
    for (qsizetype index = 0; index < text.size(); ++index) {
        const QChar character = text[index];
        const bool endsLine = index + 1 < text.size() ? text[index + 1] == u'\n' : extent == Extent::lines;
        if (form.endsLinesCrLf && character == u'\r' && endsLine) continue;
        form.text.append(character);
    }
    return form;
}

QString fromEditor(QStringView editorText, const Form& form) {
    if (form.holdsNoLines && editorText.isEmpty()) return {};
    // Never the null text, which a run of lines reads as no line at all: an empty editor holds one line.
    QString text = QStringLiteral("");
    text.append(filePiece(editorText, form));
    // A run of lines ends in its last line's ending, an emptied run too: it is still one line, an empty one.
    if (form.endsLinesCrLf && form.extent == Extent::lines) text.append(u'\r');
    return text;
}

QString shownPiece(QStringView text, const Form& form) {
    QString shown = text.toString();
    if (form.endsLinesCrLf) shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return shown;
}

QString filePiece(QStringView editorText, const Form& form) {
    QString text = editorText.toString();
    if (form.endsLinesCrLf) text.replace(u'\n', QStringLiteral("\r\n"));
    return text;
}

bool needsPlaceholder(QChar character) {
    switch (character.unicode()) {
    case 0x000B:  // vertical tab
    case 0x000C:  // form feed
    case 0x000D:  // carriage return
    case 0x0085:  // next line
    case 0x00A0:  // no-break space
    case 0x2028:  // line separator
    case 0x2029:  // paragraph separator
    case 0xFDD0:  // Qt's frame marks
    case 0xFDD1: return true;
    default: return false;
    }
}

QString notKeepableNote() {
    return QStringLiteral("This file holds characters this editor cannot keep, so it is shown read-only here: "
                          "edit it in another editor.");
}

}  // namespace EditableText
