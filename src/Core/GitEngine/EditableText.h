#pragma once

#include <QString>
#include <QStringView>

// A file's text made fit for a QPlainTextEdit that saves what it holds, and given back unchanged.
// Qt's document does not keep every character: it ends a block at a carriage return, U+2029 and its frame
// marks (U+FDD0, U+FDD1), and gives back U+2028 as a line feed and a no-break space as a space; it shows a
// vertical tab, a form feed and U+0085 as nothing. The editor (EditableTextEditor) holds each such character
// as a placeholder of its own, told apart from text by its format, and gives it back as itself. Lines
// that all end in CR LF are edited as plain rows and saved with CR LF again; in a file whose lines end both
// ways each line keeps its own ending (its CR is a placeholder), as guessing one ending would rewrite the
// others. A text the user did not touch comes back byte for byte.
namespace EditableText {

// Where the text ends: a whole file, or a run of lines whose last line ending lies outside it (a conflict
// block's lines, joined to the lines after them by a line feed).
enum class Extent { file, lines };

struct Form {
    QString text;  // what the editor shows, a line feed between rows, each placeholder as its character
    bool endsLinesCrLf = false;
    Extent extent = Extent::file;
    bool holdsNoLines = false;  // a run of no lines at all (the null text), which an editor left empty gives back
    // False when nothing may be saved from the editor: the text holds half a character (a lone surrogate,
    // which no decoded file holds, only a text from elsewhere), which no file can be saved with; or the
    // file's text was not read as it is. The editor is read-only.
    bool isKeepable = true;
};

Form forEditor(QStringView text, Extent extent = Extent::file);

// The file's text from what an editor opened on `form` holds now (each placeholder as its character).
QString fromEditor(QStringView editorText, const Form& form);

// Text typed or pasted into an editor opened on `form`, as the editor shows it: in a file of CR LF lines a
// CR LF is a row's end.
QString shownPiece(QStringView text, const Form& form);

// Part of what an editor opened on `form` shows, as the file holds it (what a copy or a drag carries).
QString filePiece(QStringView editorText, const Form& form);

// Whether Qt's document loses, changes or hides `character`, so that an editor holds it as a placeholder.
bool needsPlaceholder(QChar character);

// The plain note an editor shows when the text is not keepable.
QString notKeepableNote();

}  // namespace EditableText
