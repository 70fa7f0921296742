#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

// The language families the highlighter knows. The raw value is the case name. `cLike` gathers the C family
// and Dart, `javaKotlin` the JVM languages, `yaml` also the key/value configuration formats, `markup` HTML,
// XML and their relatives, `config` the ignore and environment files, `plain` everything else.
enum class SyntaxLanguage {
    swift, javascript, typescript, python, go, rust, cLike, javaKotlin, ruby, php,
    sql, shell, json, yaml, markup, css, markdown, dockerfile, config, plain
};

constexpr std::array<SyntaxLanguage, 20> allSyntaxLanguageCases() {
    using L = SyntaxLanguage;
    return {L::swift, L::javascript, L::typescript, L::python,   L::go,   L::rust,     L::cLike,
            L::javaKotlin, L::ruby, L::php,          L::sql,      L::shell, L::json,   L::yaml,
            L::markup, L::css,      L::markdown,     L::dockerfile, L::config, L::plain};
}
QString rawValue(SyntaxLanguage language);
std::optional<SyntaxLanguage> syntaxLanguageFromRawValue(QStringView text);

// The language of a file name, a path or a bare extension ("Main.Swift", "src/main.swift" and "swift" all
// give swift), case-insensitively. Special names (Dockerfile, Makefile, .env, Gemfile, ...) are recognised
// before the extension; anything unknown is plain.
SyntaxLanguage detectSyntaxLanguage(QStringView fileNameOrExt);
