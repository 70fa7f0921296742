/*
 * Pins how a file name, path or bare extension selects a language, how languages convert to and
 * from their raw names, and how token colours follow a light or dark palette. Special names are
 * matched before extensions, and what matches neither falls back to plain.
 */
#include "Core/Syntax/SyntaxLanguage.h"
#include "Core/Syntax/SyntaxPalette.h"

#include <gtest/gtest.h>

TEST(SyntaxLanguage, DetectsSpecialNamesBeforeExtensions) {
    using L = SyntaxLanguage;
    struct Case { const char* input; SyntaxLanguage language; };
    // Near misses sit beside the matches: ".env.local" is config but ".environment" is not, and
    // "Gemfile" is Ruby while "Gemfile.lock" is plain. Letter case is ignored in "README.MD", and
    // the dot in "a/b.c/file" belongs to a folder, so it gives no extension.
    for (const Case& c : {Case{"Dockerfile", L::dockerfile}, Case{"dockerfile.prod", L::dockerfile},
                          Case{"build.dockerfile", L::dockerfile}, Case{"docker/Dockerfile", L::dockerfile},
                          Case{"Makefile", L::shell}, Case{"GNUmakefile", L::shell}, Case{"rules.mk", L::shell},
                          Case{"CMakeLists.txt", L::plain}, Case{".env", L::config}, Case{".env.local", L::config},
                          Case{".gitignore", L::config}, Case{".environment", L::plain}, Case{"Podfile", L::ruby},
                          Case{"Gemfile", L::ruby}, Case{"Gemfile.lock", L::plain},
                          Case{"Package.resolved", L::json}, Case{"settings.ini", L::yaml},
                          Case{"Cargo.toml", L::yaml}, Case{"Info.plist", L::markup},
                          Case{"Main.storyboard", L::markup}, Case{"Widget.dart", L::cLike},
                          Case{"README.MD", L::markdown}, Case{"tsx", L::typescript}, Case{"", L::plain},
                          Case{"src/Main.Swift", L::swift}, Case{"swift", L::swift}, Case{"a/b.c/file", L::plain},
                          Case{"script.bash", L::shell}, Case{"view.vue", L::markup}}) {
        EXPECT_EQ(detectSyntaxLanguage(QString::fromUtf8(c.input)), c.language) << c.input;
    }
}

TEST(SyntaxLanguage, RawValuesAreTheCaseNames) {
    for (const SyntaxLanguage language : allSyntaxLanguageCases())
        EXPECT_EQ(syntaxLanguageFromRawValue(rawValue(language)), language);
    EXPECT_EQ(rawValue(SyntaxLanguage::cLike), "cLike");
    // Raw names are case-sensitive, unlike the extensions above: "swift" is the valid form.
    EXPECT_FALSE(syntaxLanguageFromRawValue(u"Swift"));
}

TEST(SyntaxPalette, FollowsTheAppearance) {
    EXPECT_EQ(SyntaxPalette::color(SyntaxTokenClass::keyword, false), QColor::fromRgbF(0.68f, 0.14f, 0.56f));
    EXPECT_EQ(SyntaxPalette::color(SyntaxTokenClass::keyword, true), QColor::fromRgbF(0.99f, 0.42f, 0.67f));
    // This constructor takes the button and window colours and derives the rest, so dark or light
    // is judged from the palette itself, not from a flag.
    QPalette dark(QColor(30, 30, 30), QColor(40, 40, 40));
    QPalette light(QColor(240, 240, 240), QColor(250, 250, 250));
    EXPECT_EQ(SyntaxPalette::property(dark), SyntaxPalette::color(SyntaxTokenClass::property, true));
    EXPECT_EQ(SyntaxPalette::property(light), SyntaxPalette::color(SyntaxTokenClass::property, false));
}
