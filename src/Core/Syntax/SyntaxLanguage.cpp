/*
 * Works out which language family a file belongs to from its name, and converts families to and
 * from their text form. Detection normalises its input to a lower-case name and extension, tests
 * whole names and prefixes first, and then falls back on a hash table of extensions. The text form
 * is a separate vocabulary: "python" is a raw value but no extension in the table, so detecting it
 * gives plain.
 */
#include "Core/Syntax/SyntaxLanguage.h"

#include "Core/Models/RawValueLookup.h"

#include <QHash>

namespace {

const QHash<QString, SyntaxLanguage>& languageByExtension() {
    using L = SyntaxLanguage;
    // Built on the first call and only read afterwards; initialisation of a local static is
    // thread-safe, so concurrent callers can share the table.
    static const QHash<QString, SyntaxLanguage> table = [] {
        QHash<QString, SyntaxLanguage> byExtension;
        const auto add = [&](L language, std::initializer_list<const char*> extensions) {
            // Keys must be lower case and without a dot, because the lookup uses lowered text
            // taken from after the dot. Inserting a key twice keeps the later language, so an
            // extension belongs in one row only.
            for (const char* extension : extensions) byExtension.insert(QString::fromLatin1(extension), language);
        };
        add(L::swift, {"swift"});
        add(L::javascript, {"js", "mjs", "cjs", "jsx"});
        add(L::typescript, {"ts", "mts", "cts", "tsx"});
        add(L::python, {"py", "pyi", "pyw"});
        add(L::go, {"go"});
        add(L::rust, {"rs"});
        add(L::cLike, {"c", "h", "cc", "cpp", "cxx", "hpp", "m", "mm", "cs", "dart"});
        add(L::javaKotlin, {"java", "kt", "kts", "scala", "groovy"});
        add(L::ruby, {"rb", "erb", "gemspec"});
        add(L::php, {"php", "phtml"});
        add(L::sql, {"sql", "psql"});
        add(L::shell, {"sh", "bash", "zsh", "fish", "command", "bashrc", "zshrc"});
        add(L::json, {"json", "jsonc", "json5", "arb", "geojson", "resolved"});
        add(L::yaml, {"yml", "yaml", "toml", "ini", "cfg", "conf", "properties", "xcconfig", "pbxproj"});
        add(L::markup, {"html", "htm", "xml", "svg", "plist", "xhtml", "vue", "svelte", "astro", "storyboard", "xib"});
        add(L::css, {"css", "scss", "sass", "less"});
        add(L::markdown, {"md", "markdown", "mdx"});
        return byExtension;
    }();
    return table;
}

}  // namespace

// The switch has no default, which lets a compiler warn when a new language lacks a case. A value
// outside the enumerators yields a null string.
QString rawValue(SyntaxLanguage language) {
    switch (language) {
    case SyntaxLanguage::swift: return QStringLiteral("swift");
    case SyntaxLanguage::javascript: return QStringLiteral("javascript");
    case SyntaxLanguage::typescript: return QStringLiteral("typescript");
    case SyntaxLanguage::python: return QStringLiteral("python");
    case SyntaxLanguage::go: return QStringLiteral("go");
    case SyntaxLanguage::rust: return QStringLiteral("rust");
    case SyntaxLanguage::cLike: return QStringLiteral("cLike");
    case SyntaxLanguage::javaKotlin: return QStringLiteral("javaKotlin");
    case SyntaxLanguage::ruby: return QStringLiteral("ruby");
    case SyntaxLanguage::php: return QStringLiteral("php");
    case SyntaxLanguage::sql: return QStringLiteral("sql");
    case SyntaxLanguage::shell: return QStringLiteral("shell");
    case SyntaxLanguage::json: return QStringLiteral("json");
    case SyntaxLanguage::yaml: return QStringLiteral("yaml");
    case SyntaxLanguage::markup: return QStringLiteral("markup");
    case SyntaxLanguage::css: return QStringLiteral("css");
    case SyntaxLanguage::markdown: return QStringLiteral("markdown");
    case SyntaxLanguage::dockerfile: return QStringLiteral("dockerfile");
    case SyntaxLanguage::config: return QStringLiteral("config");
    case SyntaxLanguage::plain: return QStringLiteral("plain");
    }
    return {};
}

std::optional<SyntaxLanguage> syntaxLanguageFromRawValue(QStringView text) {
    return enumFromRawValue<SyntaxLanguage>(allSyntaxLanguageCases(), text);
}

SyntaxLanguage detectSyntaxLanguage(QStringView fileNameOrExt) {
    const QString lowered = fileNameOrExt.toString().toLower();
    // Without a slash lastIndexOf gives -1, so mid starts at 0 and keeps the whole text.
    const QString name = lowered.mid(lowered.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString pathExtension = dot >= 0 ? name.mid(dot + 1) : QString();
    // With no dot, or nothing after the last one, the whole lowered input serves as the extension:
    // "swift" is found as it stands, while "src/main" matches no key and ends as plain.
    const QString& extension = pathExtension.isEmpty() ? lowered : pathExtension;

    // These tests precede the table because a suffix would mislead it: "dockerfile.dev" has the
    // extension "dev". The last test accepts "app.dockerfile".
    if (name == u"dockerfile" || name.startsWith(u"dockerfile.") || extension == u"dockerfile")
        return SyntaxLanguage::dockerfile;
    if (name == u"makefile" || name == u"gnumakefile" || name.endsWith(u".mk")) return SyntaxLanguage::shell;
    if (name == u".gitignore" || name == u".dockerignore" || name == u".env" || name.startsWith(u".env."))
        return SyntaxLanguage::config;
    if (name == u"gemfile" || name == u"podfile" || name == u"fastfile" || name == u"rakefile")
        return SyntaxLanguage::ruby;
    return languageByExtension().value(extension, SyntaxLanguage::plain);
}
