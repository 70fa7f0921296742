#include "Core/GitEngine/EditableText.h"

#include <array>
#include <utility>

namespace EditableText {

namespace {

// The characters the document loses, changes or hides, each with its placeholder. The placeholders are
// private-use code points of the Basic Multilingual Plane, so each is one UTF-16 unit the document keeps
// as it is; a run at the top of the area, where fonts that fill private-use points seldom reach.
constexpr std::array<std::pair<char16_t, char16_t>, 9> placeholders{{
    {0x000B, 0xF8E0},  // vertical tab
    {0x000C, 0xF8E1},  // form feed
    {0x000D, 0xF8E2},  // carriage return
    {0x0085, 0xF8E3},  // next line
    {0x00A0, 0xF8E4},  // no-break space
    {0x2028, 0xF8E5},  // line separator
    {0x2029, 0xF8E6},  // paragraph separator
    {0xFDD0, 0xF8E7},  // Qt's frame marks
    {0xFDD1, 0xF8E8},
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
    QString text;
    text.reserve(editorText.size() + (form.endsLinesCrLf ? editorText.count(u'\n') + 1 : 0));
    for (QChar character : editorText) {
        if (form.endsLinesCrLf && character == u'\n') text.append(u'\r');
        const QChar original = form.isKeepable ? standsFor(character) : QChar();
        text.append(original.isNull() ? character : original);
    }
    if (form.endsLinesCrLf && form.extent == Extent::lines && !text.isEmpty()) text.append(u'\r');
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
