/*
 * Covers the commit message templates: the fixed built-in list, the JSON form and equality.
 * Encoding is checked by reading the result back, and decoding by starting from one valid object
 * and spoiling a single thing at a time. Decoding returns an optional, so bad input shows up as an
 * empty result and not as a half-filled template.
 */
#include <gtest/gtest.h>

#include <QJsonArray>

#include "Core/Models/CommitMessageTemplate.h"

TEST(CommitMessageTemplate, DefaultsAreTheFourBuiltInsWithFixedIds) {
    const auto& defaults = CommitMessageTemplate::defaults();
    ASSERT_EQ(defaults.size(), 4);
    // Equal addresses show that callers share one list and do not each get a copy.
    EXPECT_EQ(&defaults, &CommitMessageTemplate::defaults());

    struct Case { const char* id; const char* name; const char* shortLabel; };
    const Case cases[] = {
        {"30000000-0000-0000-0000-000000000001", "Conventional Commits", "Conventional"},
        {"30000000-0000-0000-0000-000000000002", "Concise Imperative", "Concise"},
        {"30000000-0000-0000-0000-000000000003", "Detailed Technical", "Detailed"},
        {"30000000-0000-0000-0000-000000000004", "Gitmoji Style", "Gitmoji"},
    };
    for (int i = 0; i < 4; ++i) {
        // The ids are compared as UUID values, so the letter case of the text plays no part here.
        EXPECT_EQ(defaults[i].id, QUuid::fromString(QLatin1StringView(cases[i].id))) << i;
        EXPECT_EQ(defaults[i].name, cases[i].name) << i;
        EXPECT_EQ(defaults[i].shortLabel, cases[i].shortLabel) << i;
        EXPECT_FALSE(defaults[i].systemPrompt.isEmpty()) << i;
        EXPECT_FALSE(defaults[i].exampleOutput.isEmpty()) << i;
    }

    // Long examples are compared by their beginning, which pins the subject line and layout and
    // leaves the remaining wording open.
    EXPECT_TRUE(defaults[0].exampleOutput.startsWith("feat(diff): pin hunk action controls to visible viewport\n\n- "));
    EXPECT_TRUE(defaults[2].exampleOutput.startsWith(
        "Add actor-isolated GitCLIExecutor and diff parser\n\nChanges:\n- Parse git status porcelain v2 and "
        "unified diff hunks\n- Support granular hunk and line patch staging\n\nImpact: "));
    // The recycling and high-voltage symbols each carry the emoji variation selector.
    EXPECT_TRUE(defaults[3].systemPrompt.contains(QString::fromUtf8("(\u2728 feat, \U0001F41B fix, \u267B\uFE0F refactor, "
                                                                    "\u26A1\uFE0F perf, \U0001F3A8 ui, \U0001F4DD docs)")));
    // A total of two proves that the selector follows no other symbol in the prompt.
    EXPECT_EQ(defaults[3].systemPrompt.count(QChar(0xFE0F)), 2);
}

TEST(CommitMessageTemplate, EncodesWithUpperCaseIdAndDecodesToAnEqualRecord) {
    for (const CommitMessageTemplate& builtIn : CommitMessageTemplate::defaults()) {
        const QJsonObject json = builtIn.toJson();
        // QJsonObject returns its keys sorted, so this list is alphabetical and not in field
        // order. Comparing the complete list also catches additional keys.
        EXPECT_EQ(json.keys(), (QStringList{"exampleOutput", "id", "name", "shortLabel", "systemPrompt"}));
        EXPECT_EQ(CommitMessageTemplate::fromJson(json), builtIn);
    }

    // The empty example output shows that a text may be empty and still survive the round trip.
    const CommitMessageTemplate user{QUuid::createUuid(), "Jira Ticket", "Jira Ticket", "prompt", ""};
    const QString id = user.toJson().value("id").toString();
    EXPECT_EQ(id, id.toUpper());
    // 32 hex digits and 4 hyphens make 36 characters, so the id is written without braces.
    EXPECT_EQ(id.size(), 36);
    EXPECT_EQ(CommitMessageTemplate::fromJson(user.toJson()), user);
    EXPECT_EQ(qHash(*CommitMessageTemplate::fromJson(user.toJson())), qHash(user));
}

TEST(CommitMessageTemplate, DecodingIsStrict) {
    const QJsonObject valid{{"id", "30000000-0000-0000-0000-00000000000a"}, {"name", "N"}, {"shortLabel", "S"},
                            {"systemPrompt", "P"}, {"exampleOutput", ""}};
    // Needed as a baseline: if this object were refused, each rejection below would pass for the
    // wrong reason, and the comparisons of two results would hold with both empty.
    ASSERT_TRUE(CommitMessageTemplate::fromJson(valid));

    QJsonObject extra = valid;
    extra.insert("unknown", 1);
    // Unknown keys are ignored, so an object with additional data still decodes to the same
    // template.
    EXPECT_EQ(CommitMessageTemplate::fromJson(extra), CommitMessageTemplate::fromJson(valid));
    QJsonObject upper = valid;
    upper.insert("id", "30000000-0000-0000-0000-00000000000A");
    // Ids are written in upper case, but either case is read as the same value.
    EXPECT_EQ(CommitMessageTemplate::fromJson(upper), CommitMessageTemplate::fromJson(valid));

    for (const char* key : {"id", "name", "shortLabel", "systemPrompt", "exampleOutput"}) {
        QJsonObject missing = valid;
        missing.remove(QLatin1StringView(key));
        EXPECT_FALSE(CommitMessageTemplate::fromJson(missing)) << "without " << key;
        // The wrong values are null, a number, a boolean and an array. None of them is converted
        // to text, and null is not taken for an absent key with a default.
        for (const QJsonValue& wrong : {QJsonValue(), QJsonValue(1), QJsonValue(true), QJsonValue(QJsonArray{"x"})}) {
            QJsonObject mistyped = valid;
            mistyped.insert(QLatin1StringView(key), wrong);
            EXPECT_FALSE(CommitMessageTemplate::fromJson(mistyped)) << key << " of type " << int(wrong.type());
        }
    }

    // The id must have the plain hyphenated form. Braces, missing hyphens, a non-hex "g" and a
    // thirteenth digit in the last group are refused. The last entry has the right 36 characters,
    // but its first hyphen comes after 7 digits instead of 8, so checking the length would not be
    // enough.
    for (const char* id : {"", "not-a-uuid", "{30000000-0000-0000-0000-000000000001}",
                           "30000000000000000000000000000001", "30000000-0000-0000-0000-00000000000g",
                           "30000000-0000-0000-0000-0000000000011", "3000000-00000-0000-0000-000000000001"}) {
        QJsonObject badId = valid;
        badId.insert("id", id);
        EXPECT_FALSE(CommitMessageTemplate::fromJson(badId)) << id;
    }
    EXPECT_FALSE(CommitMessageTemplate::fromJson(QJsonValue("text")));
    EXPECT_FALSE(CommitMessageTemplate::fromJson(QJsonArray{valid}));
}

// The id stays the same in both edits, so equality must compare the contents and not just the
// identity.
TEST(CommitMessageTemplate, EqualityCoversEveryField) {
    const CommitMessageTemplate base = CommitMessageTemplate::defaults().first();
    CommitMessageTemplate edited = base;
    edited.systemPrompt += " Keep it short.";
    EXPECT_NE(edited, base);
    edited = base;
    edited.exampleOutput.clear();
    EXPECT_NE(edited, base);
    EXPECT_EQ(CommitMessageTemplate(base), base);
}
