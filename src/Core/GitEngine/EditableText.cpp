#include "Core/GitEngine/EditableText.h"

#include <array>
#include <utility>

namespace EditableText {

namespace {

// The characters the document loses, changes or hides, each with its placeholder. A placeholder is a lone
// low surrogate: no keyboard, input method or clipboard from outside can give the editor one (a text from
// outside is whole characters, and UTF-8 cannot even encode a lone surrogate), and a strictly decoded file
// never holds one; so any character the user types or pastes is saved as itself, and only a placeholder
// copied inside an editor brings its character along. The document keeps each as one UTF-16 unit.
constexpr std::array<std::pair<char16_t, char16_t>, 9> placeholders{{
    {0x000B, 0xDC00},  // vertical tab
    {0x000C, 0xDC01},  // form feed
    {0x000D, 0xDC02},  // carriage return
    {0x0085, 0xDC03},  // next line
    {0x00A0, 0xDC04},  // no-break space
    {0x2028, 0xDC05},  // line separator
    {0x2029, 0xDC06},  // paragraph separator
    {0xFDD0, 0xDC07},  // Qt's frame marks
    {0xFDD1, 0xDC08},
}};

char16_t placeholderFor(char16_t character) {
    for (const auto& [original, placeholder] : placeholders)
        if (original == character) return placeholder;
    return 0;
}

bool isPlaceholder(char16_t character) {
    for (const auto& entry : placeholders)
        if (entry.second == character) return true;
    return false;
}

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
    for (QChar character : text)
        if (isPlaceholder(character.unicode())) {
            form.isKeepable = false;
            form.text = text.toString();
            return form;
        }
    form.endsLinesCrLf = allLinesEndCrLf(text, extent);
    form.text.reserve(text.size());
    for (qsizetype index = 0; index < text.size(); ++index) {
        const char16_t character = text[index].unicode();
        const bool endsLine = index + 1 < text.size() ? text[index + 1] == u'\n' : extent == Extent::lines;
        if (form.endsLinesCrLf && character == u'\r' && endsLine) continue;
        const char16_t placeholder = placeholderFor(character);
        form.text.append(QChar(placeholder ? placeholder : character));
    }
    return form;
}

QString fromEditor(QStringView editorText, const Form& form) {
    if (form.holdsNoLines && editorText.isEmpty()) return {};
    // Never the null text, which a run of lines reads as no line at all: an empty editor holds one line.
    QString text = QStringLiteral("");
    text.reserve(editorText.size() + (form.endsLinesCrLf ? editorText.count(u'\n') + 1 : 0));
    for (QChar character : editorText) {
        if (form.endsLinesCrLf && character == u'\n') text.append(u'\r');
        const QChar original = form.isKeepable ? standsFor(character) : QChar();
        text.append(original.isNull() ? character : original);
    }
    // A run of lines ends in its last line's ending, an emptied run too: it is still one line, an empty one.
    if (form.endsLinesCrLf && form.extent == Extent::lines) text.append(u'\r');
    return text;
}

QChar standsFor(QChar placeholder) {
    for (const auto& [original, candidate] : placeholders)
        if (candidate == placeholder.unicode()) return QChar(original);
    return {};
}

QString notKeepableNote() {
    return QStringLiteral("This file holds characters this editor cannot keep, so it is shown read-only here: "
                          "edit it in another editor.");
}

}  // namespace EditableText
