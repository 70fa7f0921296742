/*
 * Colours one line of text at a time and marks the words in which it differs from a paired line.
 * highlight first tries rules that colour the whole line; if none fires, passes of regular
 * expressions paint token classes into an array with one entry per UTF-16 unit, and equal
 * neighbours are joined into runs. changedSpans cuts both lines into tokens and reports those
 * outside a longest common subsequence, or one differing middle stretch when there are too many
 * tokens. Nothing is carried from one line to the next, so each line is judged by its own text.
 */
#include "Core/Syntax/SyntaxHighlighterEngine.h"

#include "Core/Models/GraphemeText.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <vector>

namespace SyntaxHighlighterEngine {

namespace {

using L = SyntaxLanguage;
using Class = SyntaxTokenClass;

// --- Shared tables, built once on first use ---

struct Expressions {
    // expressions() fills these fields by position, and they all have the same type, so two
    // swapped entries would still compile. Add a field at the same place in both lists.
    QRegularExpression doubleString, singleString, backtickString, number, word, attribute, jsonKey, yamlKey,
        markupTag, markupAttr, cssProp, cssSelector, call, envKey;
};

QRegularExpression compiled(const char16_t* pattern) {
    // Unicode properties give word boundaries and classes the meaning they have for people's text.
    QRegularExpression expression(QString::fromUtf16(pattern), QRegularExpression::UseUnicodePropertiesOption);
    // Where assertions are compiled out this check is gone, and an invalid pattern would just
    // match nothing, so try a changed pattern in a debug build.
    Q_ASSERT(expression.isValid());
    // Compiles the pattern now instead of during later matches; this pays off because each
    // expression is built once and then run over many lines.
    expression.optimize();
    return expression;
}

// The string patterns take a backslash together with the unit after it, so "a\"b" is one match,
// and a string left open on the line gives none. Lookaheads such as (?=\s*:) test what follows
// without making it part of the match. The yamlKey, call and envKey patterns have capture groups
// whose numbers paintPasses and paintCode rely on.
const Expressions& expressions() {
    static const Expressions shared{
        compiled(uR"re("(?:[^"\\]|\\.)*")re"),
        compiled(uR"re('(?:[^'\\]|\\.)*')re"),
        compiled(uR"re(`(?:[^`\\]|\\.)*`)re"),
        compiled(uR"re(\b(?:0x[0-9A-Fa-f_]+|0b[01_]+|\d[\d_]*(?:\.[\d_]+)?(?:[eE][+-]?\d+)?)\b)re"),
        compiled(uR"re(\b[A-Za-z_][A-Za-z0-9_]*\b)re"),
        compiled(uR"re([@#][A-Za-z_][A-Za-z0-9_]*)re"),
        compiled(uR"re("(?:[^"\\]|\\.)*"(?=\s*:))re"),
        compiled(uR"re(^(\s*-?\s*)([A-Za-z0-9_.-]+)(?=\s*:))re"),
        compiled(uR"re(</?[A-Za-z0-9:_-]+|/?>)re"),
        compiled(uR"re(\b[A-Za-z0-9:_-]+(?==))re"),
        compiled(uR"re(\b[a-z-]+(?=\s*:))re"),
        compiled(uR"re([.#][A-Za-z_-][A-Za-z0-9_-]*)re"),
        compiled(uR"re(\b([A-Za-z_][A-Za-z0-9_]*)(?=\s*\())re"),
        compiled(uR"re(^([A-Za-z_][A-Za-z0-9_]*)(?==))re"),
    };
    return shared;
}

using WordSet = QSet<QStringView>;

// The set stores views and not copies, so the words must outlive it. String literals do; a
// temporary buffer would leave dangling entries.
WordSet wordSet(std::initializer_list<const char16_t*> words) {
    WordSet set;
    for (const char16_t* word : words) set.insert(QStringView(word));
    return set;
}

// Returns a reference to a set that lives as long as the program, built the first time the
// function runs. Lookup is by exact case.
const WordSet& keywords(SyntaxLanguage language) {
    static const WordSet none;
    static const WordSet swift = wordSet({u"import", u"struct", u"class", u"actor", u"enum", u"protocol",
        u"extension", u"typealias", u"associatedtype", u"func", u"var", u"let", u"private", u"public",
        u"internal", u"fileprivate", u"open", u"package", u"static", u"final", u"override", u"async", u"await",
        u"throws", u"rethrows", u"try", u"catch", u"throw", u"return", u"if", u"else", u"guard", u"switch",
        u"case", u"default", u"for", u"in", u"while", u"repeat", u"break", u"continue", u"defer", u"do",
        u"true", u"false", u"nil", u"self", u"Self", u"super", u"some", u"any", u"init", u"deinit",
        u"mutating", u"nonmutating", u"nonisolated", u"isolated", u"consuming", u"borrowing", u"sending",
        u"inout", u"where", u"as", u"is", u"weak", u"unowned", u"lazy"});
    static const WordSet jsTs = wordSet({u"import", u"export", u"from", u"default", u"const", u"let", u"var",
        u"function", u"return", u"async", u"await", u"class", u"extends", u"implements", u"interface", u"type",
        u"enum", u"namespace", u"declare", u"readonly", u"public", u"private", u"protected", u"static",
        u"abstract", u"override", u"new", u"this", u"super", u"if", u"else", u"switch", u"case", u"for", u"of",
        u"in", u"while", u"do", u"break", u"continue", u"try", u"catch", u"finally", u"throw", u"true",
        u"false", u"null", u"undefined", u"void", u"typeof", u"instanceof", u"keyof", u"infer", u"as",
        u"satisfies", u"yield", u"delete"});
    static const WordSet python = wordSet({u"import", u"from", u"as", u"def", u"class", u"return", u"yield",
        u"async", u"await", u"lambda", u"if", u"elif", u"else", u"for", u"in", u"while", u"break", u"continue",
        u"pass", u"try", u"except", u"finally", u"raise", u"with", u"and", u"or", u"not", u"is", u"None",
        u"True", u"False", u"self", u"cls", u"global", u"nonlocal", u"assert", u"del", u"match", u"case"});
    static const WordSet go = wordSet({u"package", u"import", u"func", u"type", u"struct", u"interface", u"map",
        u"chan", u"var", u"const", u"if", u"else", u"switch", u"case", u"default", u"select", u"for", u"range",
        u"break", u"continue", u"goto", u"fallthrough", u"return", u"defer", u"go", u"true", u"false", u"nil",
        u"iota", u"make", u"new", u"len", u"cap", u"append", u"error", u"string", u"int", u"bool", u"byte"});
    static const WordSet rust = wordSet({u"use", u"mod", u"pub", u"crate", u"super", u"self", u"Self", u"fn",
        u"let", u"mut", u"const", u"static", u"ref", u"struct", u"enum", u"trait", u"impl", u"type", u"where",
        u"for", u"in", u"while", u"loop", u"if", u"else", u"match", u"break", u"continue", u"return", u"async",
        u"await", u"move", u"unsafe", u"extern", u"dyn", u"as", u"true", u"false", u"Some", u"None", u"Ok",
        u"Err"});
    static const WordSet cLike = wordSet({u"include", u"define", u"ifdef", u"ifndef", u"endif", u"pragma",
        u"import", u"using", u"namespace", u"struct", u"class", u"enum", u"union", u"typedef", u"template",
        u"typename", u"virtual", u"override", u"final", u"public", u"private", u"protected", u"static",
        u"extern", u"const", u"constexpr", u"volatile", u"inline", u"auto", u"void", u"int", u"long", u"short",
        u"char", u"float", u"double", u"bool", u"unsigned", u"signed", u"size_t", u"if", u"else", u"switch",
        u"case", u"default", u"for", u"while", u"do", u"break", u"continue", u"return", u"goto", u"try",
        u"catch", u"throw", u"new", u"delete", u"sizeof", u"nullptr", u"NULL", u"nil", u"true", u"false",
        u"YES", u"NO", u"this", u"self"});
    static const WordSet javaKotlin = wordSet({u"package", u"import", u"class", u"interface", u"object",
        u"data", u"sealed", u"enum", u"record", u"extends", u"implements", u"fun", u"val", u"var", u"void",
        u"public", u"private", u"protected", u"internal", u"static", u"final", u"abstract", u"open",
        u"override", u"companion", u"suspend", u"inline", u"lateinit", u"if", u"else", u"when", u"switch",
        u"case", u"default", u"for", u"in", u"while", u"do", u"break", u"continue", u"return", u"try",
        u"catch", u"finally", u"throw", u"throws", u"new", u"this", u"super", u"true", u"false", u"null",
        u"is", u"as"});
    static const WordSet ruby = wordSet({u"require", u"require_relative", u"include", u"extend", u"module",
        u"class", u"def", u"end", u"do", u"begin", u"rescue", u"ensure", u"raise", u"if", u"elsif", u"else",
        u"unless", u"case", u"when", u"while", u"until", u"for", u"in", u"break", u"next", u"return",
        u"yield", u"true", u"false", u"nil", u"self", u"super", u"attr_reader", u"attr_writer",
        u"attr_accessor", u"private", u"protected", u"public"});
    static const WordSet php = wordSet({u"namespace", u"use", u"class", u"interface", u"trait", u"enum",
        u"extends", u"implements", u"function", u"fn", u"public", u"private", u"protected", u"static",
        u"final", u"abstract", u"readonly", u"const", u"var", u"new", u"return", u"echo", u"print", u"if",
        u"elseif", u"else", u"switch", u"case", u"default", u"match", u"for", u"foreach", u"as", u"while",
        u"do", u"break", u"continue", u"try", u"catch", u"finally", u"throw", u"true", u"false", u"null",
        u"array", u"self", u"parent"});
    // Because lookup respects case, SQL words are listed in upper and in lower case, and a new
    // word needs both forms. A mixed form such as "Select" is not found here and ends up coloured
    // as a type name.
    static const WordSet sql = wordSet({u"SELECT", u"FROM", u"WHERE", u"JOIN", u"INNER", u"LEFT", u"RIGHT",
        u"OUTER", u"FULL", u"ON", u"AS", u"AND", u"OR", u"NOT", u"IN", u"IS", u"NULL", u"INSERT", u"INTO",
        u"VALUES", u"UPDATE", u"SET", u"DELETE", u"CREATE", u"ALTER", u"DROP", u"TABLE", u"INDEX", u"VIEW",
        u"TRIGGER", u"FUNCTION", u"PRIMARY", u"KEY", u"FOREIGN", u"REFERENCES", u"UNIQUE", u"DEFAULT",
        u"CONSTRAINT", u"GROUP", u"BY", u"ORDER", u"ASC", u"DESC", u"HAVING", u"LIMIT", u"OFFSET", u"UNION",
        u"ALL", u"DISTINCT", u"CASE", u"WHEN", u"THEN", u"ELSE", u"END", u"BEGIN", u"COMMIT", u"ROLLBACK",
        u"WITH", u"EXISTS", u"select", u"from", u"where", u"join", u"inner", u"left", u"right", u"on", u"as",
        u"and", u"or", u"not", u"in", u"is", u"null", u"insert", u"into", u"values", u"update", u"set",
        u"delete", u"create", u"alter", u"drop", u"table", u"index", u"group", u"by", u"order", u"limit"});
    static const WordSet shell = wordSet({u"if", u"then", u"else", u"elif", u"fi", u"for", u"in", u"do",
        u"done", u"while", u"until", u"case", u"esac", u"function", u"local", u"export", u"unset",
        u"readonly", u"return", u"exit", u"break", u"continue", u"echo", u"printf", u"set", u"source",
        u"true", u"false"});
    // Upper case only, so a lower-case "from" in a Dockerfile stays without the keyword colour.
    static const WordSet dockerfile = wordSet({u"FROM", u"AS", u"RUN", u"CMD", u"LABEL", u"MAINTAINER",
        u"EXPOSE", u"ENV", u"ADD", u"COPY", u"ENTRYPOINT", u"VOLUME", u"USER", u"WORKDIR", u"ARG", u"ONBUILD",
        u"STOPSIGNAL", u"HEALTHCHECK", u"SHELL"});
    switch (language) {
    case L::swift: return swift;
    case L::javascript:
    case L::typescript: return jsTs;
    case L::python: return python;
    case L::go: return go;
    case L::rust: return rust;
    case L::cLike: return cLike;
    case L::javaKotlin: return javaKotlin;
    case L::ruby: return ruby;
    case L::php: return php;
    case L::sql: return sql;
    case L::shell: return shell;
    case L::dockerfile: return dockerfile;
    // A language without a list, such as plain, can still go through paintCode: with the empty set
    // it gets no keywords, but numbers, calls, strings and capitalised words keep their colours.
    default: return none;
    }
}

const WordSet& jsonLiteralWords() {
    static const WordSet words = wordSet({u"true", u"false", u"null"});
    return words;
}

// These are painted before strings and keys, so in "no: 1" the word "no" is first a keyword and
// then repainted as a property.
const WordSet& yamlLiteralWords() {
    static const WordSet words = wordSet({u"true", u"false", u"null", u"yes", u"no"});
    return words;
}

bool isAnyOf(SyntaxLanguage language, std::initializer_list<SyntaxLanguage> languages) {
    return std::find(languages.begin(), languages.end(), language) != languages.end();
}

// --- Colouring one line ---

// The token class of every UTF-16 unit of the line; a later pass overwrites an earlier one.
class LineColouring {
public:
    // Every unit starts at -1, meaning unpainted. The object holds only a view of the line, so the
    // text must stay alive until runs() has been called.
    LineColouring(QStringView line) : m_line(line), m_classes(size_t(line.size()), -1) {
        if (!GraphemeText::isPlainAscii(line)) {
            // One entry more than the line has units, because the exclusive end of a stretch may
            // equal the line's size and is looked up too.
            m_boundaries.assign(size_t(line.size()) + 1, false);
            for (const int start : GraphemeText::characterStarts(line)) m_boundaries[size_t(start)] = true;
        }
    }

    // A stretch that splits a user-perceived character is left alone.
    void paint(qsizetype start, qsizetype end, Class tokenClass) {
        // Start and end are UTF-16 offsets with the end exclusive. An empty or out-of-range
        // stretch is dropped whole, not clipped.
        if (start < 0 || end <= start || end > m_line.size()) return;
        // Both ends must be boundaries. If a combining accent follows a closing quote, the quote
        // and accent form one character, the string's end falls inside it, and the string is not
        // painted.
        if (!m_boundaries.empty() && (!m_boundaries[size_t(start)] || !m_boundaries[size_t(end)])) return;
        std::fill(m_classes.begin() + start, m_classes.begin() + end, qint8(tokenClass));
    }

    // Group 0 paints the whole match. A higher group lets the pattern use surrounding text to find
    // its place but colours only a part: for "- name: x" the YAML key pattern also takes in "- ",
    // and group 2 paints just "name".
    void paintMatches(const QRegularExpression& expression, Class tokenClass, int group = 0) {
        auto matches = expression.globalMatch(m_line);
        while (matches.hasNext()) {
            const auto match = matches.next();
            // A group that took no part in the match reports -1 as its start.
            if (match.capturedStart(group) < 0) continue;
            paint(match.capturedStart(group), match.capturedEnd(group), tokenClass);
        }
    }

    // Words of `words` (matched whole, by the word expression) in the keyword colour.
    void paintWords(const WordSet& words) {
        // Looking up the whole matched word keeps "null" inside "nullable" uncoloured. Unlike
        // paintKeywordsAndTypeNames, this leaves capitalised words alone, which suits the data
        // formats that use it.
        auto matches = expressions().word.globalMatch(m_line);
        while (matches.hasNext()) {
            const auto match = matches.next();
            if (words.contains(match.capturedView())) paint(match.capturedStart(), match.capturedEnd(), Class::keyword);
        }
    }

    // Keywords, then capitalised words with a lower-case letter as type names (String, not URL or MAX).
    void paintKeywordsAndTypeNames(const WordSet& words) {
        auto matches = expressions().word.globalMatch(m_line);
        while (matches.hasNext()) {
            const auto match = matches.next();
            const QStringView word = match.capturedView();
            // The keyword test comes first, so words such as "Self" or "None" that also look like
            // type names stay keywords where the language lists them.
            if (words.contains(word)) {
                paint(match.capturedStart(), match.capturedEnd(), Class::keyword);
            } else if (word.size() >= 2 && word.front().isUpper() &&
                       std::any_of(word.begin(), word.end(), [](QChar c) { return c.isLower(); })) {
                paint(match.capturedStart(), match.capturedEnd(), Class::typeName);
            }
        }
    }

    // From the first occurrence of `prefix`, quotes or not, to the end of the line.
    void paintCommentFrom(QStringView prefix) {
        // The prefix belongs to the comment: with " #" the blank before the hash is painted too,
        // and "a#b" does not match at all.
        const qsizetype at = m_line.indexOf(prefix);
        if (at >= 0) paint(at, m_line.size(), Class::comment);
    }

    // From the first `prefix` outside a single- or double-quoted string to the end of the line.
    void paintCommentOutsideStrings(QStringView prefix) {
        // Walks the line once with the quote state. In "a\"//b" // c the backslash hides the inner
        // quote, so the first // still lies inside the string and the comment starts at the second
        // one.
        bool escaped = false, inDouble = false, inSingle = false;
        for (qsizetype i = 0; i < m_line.size(); ++i) {
            const QChar c = m_line[i];
            // This test has to come first: the unit after a backslash is skipped whatever it is,
            // so an escaped quote cannot flip the state and an escaped backslash cannot escape
            // what follows.
            if (escaped) {
                escaped = false;
            } else if (c == u'\\') {
                escaped = true;
            } else if (c == u'"' && !inSingle) {
                // Each kind of quote counts only outside the other, so the apostrophe in "it's"
                // does not open a single-quoted string.
                inDouble = !inDouble;
            } else if (c == u'\'' && !inDouble) {
                inSingle = !inSingle;
            } else if (!inDouble && !inSingle && m_line.mid(i).startsWith(prefix)) {
                paint(i, m_line.size(), Class::comment);
                return;
            }
        }
    }

    // Joins neighbours of equal class into runs, ascending and without overlap, and leaves out
    // unpainted units. The classes -1, 0, 0, 3 give a run at 1 of length 2 and a run at 3 of
    // length 1. Stretches painted by separate calls merge when they touch and share a class.
    QList<SyntaxRun> runs() const {
        QList<SyntaxRun> runs;
        for (qsizetype i = 0; i < qsizetype(m_classes.size());) {
            const qint8 current = m_classes[size_t(i)];
            qsizetype end = i + 1;
            while (end < qsizetype(m_classes.size()) && m_classes[size_t(end)] == current) ++end;
            if (current >= 0) runs.append({int(i), int(end - i), Class(current)});
            i = end;
        }
        return runs;
    }

private:
    QStringView m_line;
    // One entry per UTF-16 unit. A token class must be 0 or more and fit in a qint8, since
    // negative means unpainted.
    std::vector<qint8> m_classes;
    std::vector<bool> m_boundaries;  // empty for an ASCII line, whose every offset is a boundary
};

// Rules that colour a whole line by how its trimmed text begins; none when no rule fires.
std::optional<HighlightedLine> wholeLineRule(QStringView line, SyntaxLanguage language) {
    // Only the tests use the trimmed text; the run covers the full line, indentation included.
    const QStringView trimmed = line.trimmed();
    const auto whole = [&](Class tokenClass, bool bold = false) {
        return HighlightedLine{{{0, int(line.size()), tokenClass}}, bold, {}};
    };
    // Other languages are left out because a leading # may be code there: "#include" in a C-like
    // line goes on to the attribute pass.
    if (isAnyOf(language, {L::python, L::ruby, L::shell, L::yaml, L::dockerfile, L::config}) &&
        trimmed.startsWith(u'#'))
        return whole(Class::comment);
    if (language == L::sql && trimmed.startsWith(u"--")) return whole(Class::comment);
    if (language == L::markup && trimmed.startsWith(u"<!--")) return whole(Class::comment);
    if (language == L::markdown) {
        // Headings are the only lines for which the bold flag is set.
        if (trimmed.startsWith(u'#')) return whole(Class::keyword, true);
        if (trimmed.startsWith(u'>')) return whole(Class::comment);
        // Colours just the fence line itself. Lines between two fences get the ordinary markdown
        // pass, as no state tells that they are inside a block.
        if (trimmed.startsWith(u"```")) return whole(Class::attribute);
    }
    // The "* " test catches the inner lines of a block comment. Its blank is needed to keep code
    // such as "*p = 1;" out.
    if (isAnyOf(language, {L::swift, L::javascript, L::typescript, L::go, L::rust, L::cLike, L::javaKotlin, L::php,
                           L::json, L::css, L::plain}) &&
        (trimmed.startsWith(u"//") || trimmed.startsWith(u"/*") || trimmed.startsWith(u"* ") || trimmed == u"*/"))
        return whole(Class::comment);
    return std::nullopt;
}

// Runs from the weakest claim to the strongest, as each pass overwrites the last. In "if
// (count(3)) // x" the call pass paints both "if" and "count" as functions, the keyword pass takes
// "if" back, and the comment pass finally covers everything from the slashes on. Moving a pass
// changes which colour wins.
void paintCode(LineColouring& colouring, SyntaxLanguage language) {
    const Expressions& e = expressions();
    colouring.paintMatches(e.number, Class::number);
    colouring.paintMatches(e.call, Class::function, 1);
    colouring.paintKeywordsAndTypeNames(keywords(language));
    // Comes after the keywords so that "#include" gets one colour, hash and word together,
    // although "include" alone is a listed keyword.
    if (isAnyOf(language, {L::swift, L::python, L::typescript, L::javascript, L::javaKotlin, L::cLike}))
        colouring.paintMatches(e.attribute, Class::attribute);
    // Strings come after words, numbers and calls, so a keyword within quotes takes the string
    // colour.
    colouring.paintMatches(e.doubleString, Class::string);
    // Rust lifetimes use a lone apostrophe: in "<'a, 'b>" the pattern would take "'a, '" for a
    // string. Swift has no single-quoted strings.
    if (!isAnyOf(language, {L::swift, L::rust})) colouring.paintMatches(e.singleString, Class::string);
    if (isAnyOf(language, {L::javascript, L::typescript, L::go, L::shell}))
        colouring.paintMatches(e.backtickString, Class::string);
    if (isAnyOf(language, {L::python, L::ruby, L::shell, L::dockerfile})) {
        // The blank before the hash keeps shell text such as "$#" from starting a comment. A hash
        // that begins the line needs no care here, since wholeLineRule has already dealt with it.
        colouring.paintCommentFrom(u" #");
    } else if (language == L::sql) {
        colouring.paintCommentFrom(u"--");
    } else {
        colouring.paintCommentOutsideStrings(u"//");
    }
}

// Picks the passes for a language; here too the order decides, with the later pass winning.
// Languages without a case of their own are treated as code.
void paintPasses(LineColouring& colouring, SyntaxLanguage language) {
    const Expressions& e = expressions();
    switch (language) {
    case L::json:
        colouring.paintMatches(e.number, Class::number);
        colouring.paintWords(jsonLiteralWords());
        colouring.paintMatches(e.doubleString, Class::string);
        // Keys are strings as well, so this must follow the string pass: in "a": "b" both are
        // painted as strings, then "a", which has a colon after it, becomes a property.
        colouring.paintMatches(e.jsonKey, Class::property);
        return;
    case L::yaml:
        colouring.paintMatches(e.number, Class::number);
        colouring.paintWords(yamlLiteralWords());
        colouring.paintMatches(e.doubleString, Class::string);
        colouring.paintMatches(e.singleString, Class::string);
        colouring.paintMatches(e.yamlKey, Class::property, 2);
        // Last, so that a trailing comment covers any numbers, words or strings painted within it.
        colouring.paintCommentFrom(u" #");
        return;
    case L::css:
        colouring.paintMatches(e.cssSelector, Class::typeName);
        colouring.paintMatches(e.cssProp, Class::property);
        colouring.paintMatches(e.number, Class::number);
        colouring.paintMatches(e.doubleString, Class::string);
        colouring.paintMatches(e.singleString, Class::string);
        return;
    case L::config:
        // The key must begin the line and touch the equals sign: "PORT=80" colours "PORT", while
        // "PORT = 80" colours nothing.
        colouring.paintMatches(e.envKey, Class::property, 1);
        colouring.paintMatches(e.doubleString, Class::string);
        colouring.paintMatches(e.singleString, Class::string);
        return;
    case L::markup:
        colouring.paintMatches(e.markupTag, Class::typeName);
        colouring.paintMatches(e.markupAttr, Class::attribute);
        // Quoted values come after the attribute pass because a value may itself contain "x=",
        // which that pass would have painted as an attribute name.
        colouring.paintMatches(e.doubleString, Class::string);
        colouring.paintMatches(e.singleString, Class::string);
        return;
    case L::markdown:
        colouring.paintMatches(e.backtickString, Class::property);
        return;
    default:
        paintCode(colouring, language);
        return;
    }
}

// --- Changed-word marks ---

struct Token {
    QStringView text;
    // UTF-16 offset of the text in its line, from which changedSpans turns a token back into a
    // span.
    int start = 0;
};

// Neighbours of kind word or blank are joined into one token; a single always stands alone.
enum class TokenKind { word, blank, single };

TokenKind tokenKind(QStringView character) {
    // The first code point decides for the whole character, so a letter with combining accents
    // counts as a letter. Decoding to UCS-4 is needed for letters stored as surrogate pairs, and
    // empty text yields 0, which falls through to single.
    const char32_t first = character.toUcs4().value(0);
    if (first == U'_' || QChar::isLetterOrNumber(first)) return TokenKind::word;
    if (QChar::isSpace(first)) return TokenKind::blank;
    return TokenKind::single;
}

// Runs of word characters, runs of blanks, and every other character alone; together they give the line back.
QList<Token> tokenize(QStringView line, const QList<int>& starts) {
    // For example, "a_1 += b" gives "a_1", " ", "+", "=", " " and "b".
    QList<Token> tokens;
    TokenKind previous = TokenKind::single;
    // The last entry of starts is the end of the line, so each character lies between two
    // neighbouring entries.
    for (qsizetype i = 0; i + 1 < starts.size(); ++i) {
        const QStringView character = line.mid(starts[i], starts[i + 1] - starts[i]);
        const TokenKind kind = tokenKind(character);
        if (!tokens.isEmpty() && kind == previous && kind != TokenKind::single) {
            Token& last = tokens.last();
            // Widens the view over the line to take in the new character; no text is copied.
            last.text = line.mid(last.start, starts[i + 1] - last.start);
        } else {
            tokens.append({character, starts[i]});
        }
        previous = kind;
    }
    return tokens;
}

// Indices of the source tokens outside one longest common subsequence with the target, ascending. On a tie
// the walk gives up the source token.
QList<qsizetype> changedTokenIndices(const QList<Token>& source, const QList<Token>& target) {
    const qsizetype n = source.size(), m = target.size();
    QList<qsizetype> changed;
    if (n == 0) return changed;
    if (m == 0) {
        for (qsizetype i = 0; i < n; ++i) changed.append(i);
        return changed;
    }
    // Cell (i, j) holds the length of the longest common subsequence of the source from i on and
    // the target from j on. The extra row and column stay 0, so reading i + 1 or j + 1 at the edge
    // is valid. Memory and time grow with n times m, which is why changedSpans limits both counts
    // first.
    std::vector<int> table(size_t((n + 1) * (m + 1)), 0);
    const auto at = [&](qsizetype i, qsizetype j) -> int& { return table[size_t(i * (m + 1) + j)]; };
    // Filled from the end backwards, because each cell needs the ones below it and to its right.
    for (qsizetype i = n - 1; i >= 0; --i)
        for (qsizetype j = m - 1; j >= 0; --j)
            at(i, j) = source[i].text == target[j].text ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));
    // Walks forward along one best path. For source "a", "b" and target "b", "a" both choices at
    // the start are worth 1, so "a" is recorded as changed and "b" is then matched.
    qsizetype i = 0, j = 0;
    while (i < n && j < m) {
        if (source[i].text == target[j].text) {
            ++i;
            ++j;
        } else if (at(i + 1, j) < at(i, j + 1)) {
            // Passing over a target token records nothing, as only the source side is reported.
            // Marks for the other line take a second call with the arguments swapped.
            ++j;
        } else {
            changed.append(i++);
        }
    }
    // Once the target is used up, whatever remains of the source has no partner.
    for (; i < n; ++i) changed.append(i);
    return changed;
}

// Expects stretches in ascending order and joins one that begins where the last ended: changed
// tokens "foo", " " and "bar" become a single span of length 7 instead of three. An empty stretch
// adds nothing.
void appendSpan(QList<TextSpan>& spans, int start, int end) {
    if (end <= start) return;
    if (!spans.isEmpty() && spans.last().start + spans.last().length == start) {
        spans.last().length = end - spans.last().start;
    } else {
        spans.append({start, end - start});
    }
}

// The one stretch between the common prefix and the common suffix, in user-perceived characters.
QList<TextSpan> changedMiddle(QStringView line, const QList<int>& lineStarts, QStringView opposite,
                              const QList<int>& oppositeStarts) {
    // Each list ends with the line's end offset, so there is one character fewer than entries.
    const qsizetype lineCount = lineStarts.size() - 1, oppositeCount = oppositeStarts.size() - 1;
    const auto character = [](QStringView text, const QList<int>& starts, qsizetype i) {
        return text.mid(starts[i], starts[i + 1] - starts[i]);
    };
    const qsizetype shorter = std::min(lineCount, oppositeCount);
    qsizetype prefix = 0;
    while (prefix < shorter && character(line, lineStarts, prefix) == character(opposite, oppositeStarts, prefix))
        ++prefix;
    // The suffix may use only what the prefix left of the shorter line. For "aaa" against "aa" the
    // prefix takes 2 and the suffix 0, which marks the third "a"; without that bound the two would
    // overlap and nothing would be marked.
    qsizetype suffix = 0;
    while (suffix < shorter - prefix &&
           character(line, lineStarts, lineCount - 1 - suffix) ==
               character(opposite, oppositeStarts, oppositeCount - 1 - suffix))
        ++suffix;
    QList<TextSpan> spans;
    // "abXcd" against "abcd" has prefix 2 and suffix 2, so the span starts at 2 with length 1.
    // Seen from "abcd" the stretch is empty and the result has no span.
    if (prefix < lineCount - suffix) appendSpan(spans, lineStarts[prefix], lineStarts[lineCount - suffix]);
    return spans;
}

}  // namespace

HighlightedLine highlight(QStringView line, SyntaxLanguage language) {
    // An empty line or one over the limit comes back without runs, before any expression is run on
    // it.
    if (line.isEmpty() || GraphemeText::hasMoreCharactersThan(line, highlightCharacterLimit)) return {};
    if (auto whole = wholeLineRule(line, language)) return *whole;
    LineColouring colouring(line);
    paintPasses(colouring, language);
    // The changed spans stay empty here; highlightWithInlineDiff adds them.
    return {colouring.runs(), false, {}};
}

HighlightedLine highlight(QStringView line, QStringView fileNameOrExt) {
    // Detects the language anew on every call, so for many lines of one file it is cheaper to
    // detect once and use the other overload.
    return highlight(line, detectSyntaxLanguage(fileNameOrExt));
}

// Spans are UTF-16 offsets into `line` only. The character limit is not tested here but in
// highlightWithInlineDiff, so a direct caller must bound the lengths itself.
QList<TextSpan> changedSpans(QStringView line, QStringView opposite) {
    const QList<int> lineStarts = GraphemeText::characterStarts(line);
    const QList<int> oppositeStarts = GraphemeText::characterStarts(opposite);
    const QList<Token> source = tokenize(line, lineStarts);
    const QList<Token> target = tokenize(opposite, oppositeStarts);
    // Beyond the limit on either side the table would grow too large, so the result drops to one
    // stretch, found in a single pass from each end.
    if (source.size() > inlineDiffTokenLimit || target.size() > inlineDiffTokenLimit)
        return changedMiddle(line, lineStarts, opposite, oppositeStarts);
    QList<TextSpan> spans;
    // The indices come in ascending order, which appendSpan needs to join neighbours.
    for (const qsizetype index : changedTokenIndices(source, target)) {
        const Token& token = source[index];
        appendSpan(spans, token.start, token.start + int(token.text.size()));
    }
    return spans;
}

// Colours and change marks are independent: when the comparison is switched off, has no partner or
// exceeds a limit, the line still returns with its colours and without spans.
HighlightedLine highlightWithInlineDiff(QStringView line, std::optional<QStringView> pairedOpposite,
                                        SyntaxLanguage language, bool enabled) {
    HighlightedLine highlighted = highlight(line, language);
    // The limits come before the comparison: either line can be megabytes long.
    if (!enabled || !pairedOpposite || line.isEmpty() || pairedOpposite->isEmpty() ||
        GraphemeText::hasMoreCharactersThan(line, inlineDiffCharacterLimit) ||
        GraphemeText::hasMoreCharactersThan(*pairedOpposite, inlineDiffCharacterLimit) || line == *pairedOpposite)
        return highlighted;
    highlighted.changedSpans = changedSpans(line, *pairedOpposite);
    return highlighted;
}

}  // namespace SyntaxHighlighterEngine
