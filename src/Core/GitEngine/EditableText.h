#pragma once

#include <QString>
#include <QStringView>

// A file's text made fit for a QPlainTextEdit that saves what it holds, and given back unchanged.
// Qt's document does not keep every character: it ends a block at a carriage return, U+2029 and its frame
// marks (U+FDD0, U+FDD1), and gives back U+2028 as a line feed and a no-break space as a space; it shows a
// vertical tab, a form feed and U+0085 as nothing. Each such character is edited as a placeholder of its own,
// one UTF-16 unit the document keeps and no one can type, and turned back into itself on save. Lines
// that all end in CR LF are edited as plain rows and saved with CR LF again; in a file whose lines end both
// ways each line keeps its own ending (its CR is a placeholder), as guessing one ending would rewrite the
// others. A text the user did not touch comes back byte for byte.
namespace EditableText {

// Where the text ends: a whole file, or a run of lines whose last line ending lies outside it (a conflict
// block's lines, joined to the lines after them by a line feed).
enum class Extent { file, lines };

struct Form {
    QString text;            // what the editor shows
    bool endsLinesCrLf = false;
    Extent extent = Extent::file;
    bool holdsNoLines = false;  // a run of no lines at all (the null text), which an editor left empty gives back
    // False when nothing may be saved from the editor: the text already holds a placeholder (a lone
    // surrogate, which no decoded file holds, only a text from elsewhere), which could not be told from a
    // character the editor stands in for; or the file's text was not read as it is. The editor is read-only.
    bool isKeepable = true;
};

Form forEditor(QStringView text, Extent extent = Extent::file);

// The file's text from what an editor opened on `form` holds now.
QString fromEditor(QStringView editorText, const Form& form);

// The character `placeholder` stands for, or nothing when it stands for none.
QChar standsFor(QChar placeholder);

// The plain note an editor shows when the text is not keepable.
QString notKeepableNote();

}  // namespace EditableText
