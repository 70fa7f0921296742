/*
 * Drives the settings view, or one of its tabs alone, as a person would and checks what ends up
 * shown and stored. A test begins with empty QSettings, puts in what its case needs, and only then
 * builds the widget, so that the widget opens on those values. Results are read back from where
 * they must outlive the widget: QSettings for plain choices, the workspace store for templates and
 * the identity sheet, and the keyring for the API key. Several tests also check that merely
 * showing a value does not rewrite it.
 */
#include "UI/Sheets/SheetTestSupport.h"

#include "Core/AI/AIKeychainStore.h"
#include "Core/AI/AIProviderSettings.h"
#include "Core/GitEngine/GitCLIExecutor.h"
#include "UI/DesignSystem/DesignButton.h"
#include "UI/DiffViewer/DiffView.h"
#include "UI/EditorRoundTrip.h"
#include "UI/GitHub/GitHubAccountView.h"
#include "UI/Settings/AITemplatesSettingsTab.h"
#include "UI/Settings/DiffFontSettingsTab.h"
#include "UI/Settings/SettingsView.h"
#include "UI/Terminal/KelvoBottomDockView.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSlider>
#include <QTabWidget>

namespace {

class SettingsViewTest : public SheetTest {
protected:
    void SetUp() override {
        SheetTest::SetUp();
        // Without this, a key stored earlier would show up as a wrong default or as a write the
        // view never made.
        QSettings().clear();
    }
    void TearDown() override {
        QSettings().clear();
        SheetTest::TearDown();
    }

    // The caller owns the view, so it is destroyed with the test body, before TearDown runs.
    std::unique_ptr<SettingsView> openSettings() {
        auto view = std::make_unique<SettingsView>(*store);
        view->show();
        return view;
    }

    // The label of the form row that holds `control`.
    static QString rowLabel(const QWidget& control) {
        // Relies on the control being a direct child of its row. A row without a label gives an
        // empty string, which then fails the caller's comparison.
        const auto* label = control.parentWidget()->findChild<QLabel*>("settingsRowLabel");
        return label ? label->text() : QString();
    }
    // Whether the form row that holds `control` is shown.
    static bool rowShown(const QWidget& control) { return !control.parentWidget()->isHidden(); }

    // setCurrentIndex() alone does not send activated(), which Qt keeps for a person's choice, so
    // it is emitted by hand. It is sent even when the row was already current. A missing text ends
    // only this helper.
    static void choose(QComboBox& picker, const QString& text) {
        const int row = picker.findText(text);
        ASSERT_GE(row, 0) << text.toStdString();
        picker.setCurrentIndex(row);
        emit picker.activated(row);  // what a click on the row sends
    }
};

} // namespace

TEST_F(SettingsViewTest, OpeningWritesNothingAndShowsEachDefault) {
    auto view = openSettings();
    auto* tabs = child<QTabWidget>(*view, "settingsTabs");
    QStringList labels;
    // A tab's text writes a literal ampersand as "&&", so "AI && Templates" is compared as "AI &
    // Templates".
    for (int tab = 0; tab < tabs->count(); ++tab) labels << tabs->tabText(tab).replace("&&", "&");
    EXPECT_EQ(labels, (QStringList{"General", "Git Engine", "AI & Templates", "GitHub", "Diff & Font"}));
    EXPECT_EQ(view->width(), 610);
    // Only a lower bound: the view may be taller than 450 to fit its first tab.
    EXPECT_GE(view->height(), 450);
    // The first tab shown is whole, without scrolling.
    QApplication::processEvents();
    const auto* general = child<QWidget>(*view, "generalSettingsTab")->findChild<QScrollArea*>();
    ASSERT_NE(general, nullptr);
    // A maximum of 0 means the scroll bar has nowhere to go, so the content fits.
    EXPECT_EQ(general->verticalScrollBar()->maximum(), 0) << "view height " << view->height();
    // Visits each tab, so that one which writes a setting on being shown is caught by the
    // allKeys() check at the end.
    for (int tab = 0; tab < tabs->count(); ++tab) tabs->setCurrentIndex(tab);

    EXPECT_TRUE(child<QCheckBox>(*view, "forceWithLeaseToggle")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(*view, "signCommitsToggle")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(*view, "diffWordHighlightToggle")->isChecked());
    EXPECT_EQ(child<QComboBox>(*view, "aiEnginePicker")->currentText(), "Local Smart Analyzer (Offline)");
    // The last tab is in front by now, so isVisible() would be false for these rows in any case.
    // rowShown() asks whether the row itself was hidden, which does not depend on the current tab.
    for (const char* field : {"aiEndpointField", "aiModelField", "aiKeyField"})
        EXPECT_FALSE(rowShown(*child<QWidget>(*view, field))) << field;
    // The default model is filled in even while its row is hidden.
    EXPECT_EQ(child<QLineEdit>(*view, "aiModelField")->text(), "gpt-4o-mini");
    EXPECT_EQ(rowLabel(*child<QSlider>(*view, "diffFontSizeSlider")), "Diff Font Size (12 pt)");
    EXPECT_EQ(rowLabel(*child<QSlider>(*view, "terminalFontSizeSlider")), "Built-in Terminal Font Size (12 pt)");
    EXPECT_NE(view->findChild<GitHubAccountView*>(), nullptr);

    EXPECT_EQ(QSettings().allKeys(), QStringList()) << "nothing is written until a control changes";
}

TEST_F(SettingsViewTest, TogglesStoreTheirKeysOnlyWhenChanged) {
    // Signing is on by default, so a stored false proves that the box reads its key. The box is
    // never clicked, and the last check shows that changing the other two leaves its value alone.
    QSettings().setValue("kelvo.signCommits", false);
    auto view = openSettings();
    auto* sign = child<QCheckBox>(*view, "signCommitsToggle");
    EXPECT_FALSE(sign->isChecked());
    // Signing is stored, but a note says git's own configuration decides.
    const auto* note = sign->parentWidget()->findChild<QLabel*>("settingsRowNote");
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->text().contains("commit.gpgsign")) << note->text().toStdString();

    // Both boxes start checked, as nothing is stored for them, so one click each must store false.
    child<QCheckBox>(*view, "forceWithLeaseToggle")->click();
    child<QCheckBox>(*view, "diffWordHighlightToggle")->click();
    const QSettings settings;
    EXPECT_EQ(settings.value("kelvo.forceWithLease"), QVariant(false));
    EXPECT_EQ(settings.value("kelvo.diffWordHighlight"), QVariant(false));
    EXPECT_EQ(settings.value("kelvo.signCommits"), QVariant(false));
}

TEST_F(SettingsViewTest, GitEngineTabShowsGitAndOpensTheIdentitySheet) {
    auto view = openSettings();
    // Index 1 is Git Engine, in the order the first test checks. It is brought to the front so
    // that the mouse click below reaches a button that is shown.
    child<QTabWidget>(*view, "settingsTabs")->setCurrentIndex(1);
    EXPECT_EQ(child<QLabel>(*view, "gitExecutablePath")->text(), GitCLIExecutor::resolveGitPath());
    EXPECT_EQ(child<QLabel>(*view, "fileWatcherDescription")->text(), "inotify (150ms debounce)");
    QTest::mouseClick(child<DesignButton>(*view, "manageIdentityProfilesButton"), Qt::LeftButton);
    // The button's effect is a flag in the store, so no sheet has to be found here.
    EXPECT_TRUE(store->isIdentityProfilesSheetPresented());
}

TEST_F(SettingsViewTest, FontSizeLabelsDropTheFractionAndSlidersStoreWholeSizes) {
    struct Case { double stored; int slider; const char* label; };
    // Fractions are cut, not rounded: 17.9 gives 17 in both places. With 30 stored the slider
    // stops at 18 while the label still tells the stored size, so the two must not be derived from
    // each other.
    for (const Case& c : {Case{12.5, 12, "Diff Font Size (12 pt)"}, Case{17.9, 17, "Diff Font Size (17 pt)"},
                          Case{30, 18, "Diff Font Size (30 pt)"}}) {
        // Stored before the tab of this pass is built; a tab from an earlier pass is already gone.
        QSettings().setValue(DiffView::fontSizeKey, c.stored);
        DiffFontSettingsTab tab;
        auto* slider = child<QSlider>(tab, "diffFontSizeSlider");
        EXPECT_EQ(slider->value(), c.slider) << c.stored;
        EXPECT_EQ(rowLabel(*slider), c.label) << c.stored;
        EXPECT_EQ(QSettings().value(DiffView::fontSizeKey).toDouble(), c.stored) << "showing writes nothing";
    }

    // The last case's 30 is still stored for the diff size, while the terminal size has no key yet
    // and starts at 12.
    DiffFontSettingsTab tab;
    auto* sample = child<QLabel>(tab, "codeTypefaceSample");
    // QFontInfo gives the family the system really matched, whereas QFont::family() would only
    // repeat the one asked for.
    EXPECT_EQ(sample->text(), QFontInfo(sample->font()).family()) << "the sample names the face in use";
    auto* terminal = child<QSlider>(tab, "terminalFontSizeSlider");
    terminal->setFocus();
    // One arrow key is one step of the slider, 12 to 13.
    QTest::keyClick(terminal, Qt::Key_Right);
    EXPECT_EQ(QSettings().value(KelvoBottomDockView::fontSizeKey), QVariant(13.0));
    EXPECT_EQ(rowLabel(*terminal), "Built-in Terminal Font Size (13 pt)");
    auto* diff = child<QSlider>(tab, "diffFontSizeSlider");
    // The slider stands at 18 for the stored 30, so 15 is a real change and is signalled; setting
    // the value it already had would store nothing.
    diff->setValue(15);
    EXPECT_EQ(QSettings().value(DiffView::fontSizeKey), QVariant(15.0));
    EXPECT_EQ(sample->font().pixelSize(), 15) << "the sample follows the diff size";
}

TEST_F(SettingsViewTest, ChoosingAPresetReplacesEndpointAndModel) {
    auto view = openSettings();
    auto* engine = child<QComboBox>(*view, "aiEnginePicker");
    auto* endpoint = child<QLineEdit>(*view, "aiEndpointField");
    auto* model = child<QLineEdit>(*view, "aiModelField");
    auto* key = child<QLineEdit>(*view, "aiKeyField");
    // Opens QSettings anew at each call, so it reads what is stored now. A missing key reads as an
    // empty string.
    const auto stored = [](QStringView name) { return QSettings().value(name.toString()).toString(); };

    // `fields` tells whether the endpoint and model rows show, `key` whether the API key row does.
    // They are separate because the local server preset needs an address and a model but no key.
    struct Case { const char* preset; const char* endpoint; const char* model; bool fields; bool key; };
    for (const Case& c :
         {Case{"OpenAI API", "https://api.openai.com/v1/chat/completions", "gpt-4o-mini", true, true},
          Case{"Ollama (Local LLM)", "http://localhost:11434/v1/chat/completions", "qwen2.5-coder:7b", true, false},
          Case{"Custom OpenAI-Compatible", "https://openrouter.ai/api/v1/chat/completions",
               "anthropic/claude-3.5-haiku", true, true},
          Case{"Local Smart Analyzer (Offline)", "", "heuristic-diff-v1", false, false}}) {
        // Gives each preset a typed address to replace, so the check cannot pass on text left by
        // the preset before it.
        retype(*endpoint, "http://typed.example");
        choose(*engine, c.preset);
        EXPECT_EQ(stored(AIProviderSettings::providerKey), c.preset);
        EXPECT_EQ(stored(AIProviderSettings::endpointKey), c.endpoint) << c.preset;
        EXPECT_EQ(stored(AIProviderSettings::modelKey), c.model) << c.preset;
        EXPECT_EQ(endpoint->text(), c.endpoint) << c.preset;
        EXPECT_EQ(model->text(), c.model) << c.preset;
        EXPECT_EQ(rowShown(*endpoint), c.fields) << c.preset;
        EXPECT_EQ(rowShown(*model), c.fields) << c.preset;
        EXPECT_EQ(rowShown(*key), c.key) << c.preset;
    }

    choose(*engine, "Ollama (Local LLM)");
    retype(*model, "llama3");
    // The index does not change here, but activated() is sent all the same, so the tab itself must
    // notice that the preset is the one already in use. Resetting on each activation would bring
    // back "qwen2.5-coder:7b".
    choose(*engine, "Ollama (Local LLM)");
    EXPECT_EQ(stored(AIProviderSettings::modelKey), "llama3") << "picking the same preset again keeps the typed model";
}

TEST_F(SettingsViewTest, AStoredProviderThatIsNoPresetMatchesNoRow) {
    QSettings().setValue(AIProviderSettings::providerKey.toString(), "Some Old Engine");
    auto view = openSettings();
    // Index -1 selects nothing. Falling back to a row would show an engine other than the stored
    // one.
    EXPECT_EQ(child<QComboBox>(*view, "aiEnginePicker")->currentIndex(), -1);
    for (const char* field : {"aiEndpointField", "aiModelField", "aiKeyField"})
        EXPECT_FALSE(rowShown(*child<QWidget>(*view, field))) << field;
    EXPECT_EQ(QSettings().value(AIProviderSettings::providerKey.toString()).toString(), "Some Old Engine");
}

TEST_F(SettingsViewTest, KeyEditsReachTheKeyringInOrderAndTheLastWins) {
    // The keyring lies outside QSettings and the fixture does not reset it, so the test runs only
    // where a keyring meant for tests is announced.
    if (qEnvironmentVariable("KELVO_TEST_KEYRING") != u"1")
        GTEST_SKIP() << "needs the test keyring: run through scripts/with-test-keyring";
    // Waited for, so that the key is in place before the view asks for it.
    awaitFuture(AIKeychainStore::saveAPIKey(QStringLiteral("sk-stored")));
    QSettings().setValue(AIProviderSettings::providerKey.toString(), "OpenAI API");
    {
        // This view has a scope of its own: it is gone before the key is stored again, and the
        // second view starts with a fresh load.
        auto view = openSettings();
        auto* key = child<QLineEdit>(*view, "aiKeyField");
        // The field is filled once the keyring answers, so the test waits before it types.
        ASSERT_TRUE(waitFor([&] { return key->text() == "sk-stored"; })) << "the field shows the stored key";
        // None of these edits is waited for, and each key of "-second" is an edit of its own. The
        // load that follows must still answer with the last one, trimmed: "  sk-last  " is kept as
        // "sk-last".
        retype(*key, "sk-first");
        QTest::keyClicks(key, "-second");
        retype(*key, "  sk-last  ");
        EXPECT_EQ(awaitFuture(AIKeychainStore::loadAPIKey()), "sk-last");

        retype(*key, "   ");
        EXPECT_EQ(awaitFuture(AIKeychainStore::loadAPIKey()), QString()) << "a key of spaces stores nothing";
        // Puts a key back first, so that clearing the field has something to remove.
        QTest::keyClicks(key, "sk-again");
        retype(*key, "");
        EXPECT_EQ(awaitFuture(AIKeychainStore::loadAPIKey()), QString()) << "clearing the field removes the key";
    }

    // An edit made before the keyring answers is not overwritten by that answer.
    awaitFuture(AIKeychainStore::saveAPIKey(QStringLiteral("sk-stored")));
    auto view = openSettings();
    auto* key = child<QLineEdit>(*view, "aiKeyField");
    // Typed with no wait for the stored key, unlike above, so the edit can come before the
    // keyring's answer.
    retype(*key, "sk-typed-early");
    EXPECT_EQ(awaitFuture(AIKeychainStore::loadAPIKey()), "sk-typed-early");
    // The field is checked as well as the keyring: a late answer would put "sk-stored" back on
    // screen even if the right key had been saved.
    EXPECT_EQ(key->text(), "sk-typed-early");
    // TearDown clears only QSettings, so the key is cleared from the keyring here.
    awaitFuture(AIKeychainStore::saveAPIKey({}));
}

TEST_F(SettingsViewTest, ShortLabelsCountUserPerceivedCharacters) {
    struct Case { QString name; QString label; };
    // Twenty characters to a reader, but 40 UTF-16 units.
    const QString accented = QString("e\u0301").repeated(20);  // each an "e" and a combining accent
    // Labels stop at 14 characters as a reader counts them: "Conventional C" is 12 letters, a
    // space and one more. Cutting at 14 UTF-16 units would leave 7 accented letters, or, with the
    // emoji taking 4 units each, three whole thumbs and a fourth without its skin tone.
    for (const Case& c : {Case{"Jira Ticket", "Jira Ticket"}, Case{"Conventional Commits", "Conventional C"},
                          Case{accented, QString("e\u0301").repeated(14)},
                          Case{QString("\U0001F44D\U0001F3FD").repeated(15), QString("\U0001F44D\U0001F3FD").repeated(14)}})
        EXPECT_EQ(AITemplatesSettingsTab::shortLabelForName(c.name), c.label) << c.name.toStdString();
}

TEST_F(SettingsViewTest, AddingSelectingEditingAndDeletingTemplates) {
    // Starts from exactly one template, the selected one, so the counts below are known and
    // deletion begins unavailable.
    store->setCommitTemplates({CommitMessageTemplate::defaults().first()});
    store->setSelectedTemplateID(CommitMessageTemplate::defaults().first().id);
    AITemplatesSettingsTab tab(*store);
    tab.show();
    auto* picker = child<QComboBox>(tab, "activeTemplatePicker");
    auto* prompt = child<QPlainTextEdit>(tab, "templatePromptEditor");
    auto* name = child<QLineEdit>(tab, "newTemplateNameField");
    auto* add = child<DesignButton>(tab, "addTemplateButton");
    auto* remove = child<DesignButton>(tab, "deleteTemplateButton");
    EXPECT_TRUE(remove->isHidden()) << "the only template cannot be deleted";
    EXPECT_EQ(prompt->toPlainText(), CommitMessageTemplate::defaults().first().systemPrompt);

    // A name of spaces counts as no name.
    retype(*name, "   ");
    EXPECT_FALSE(add->isEnabled());
    retype(*name, "  Jira Ticket  ");
    // One click has to do it all: store the template, select it, show its prompt, empty the name
    // field and offer deletion, since there are now two.
    QTest::mouseClick(add, Qt::LeftButton);
    ASSERT_EQ(store->commitTemplates().size(), 2);
    const CommitMessageTemplate added = store->commitTemplates().last();
    // The spaces around the typed name are dropped. At 11 characters it is under the limit of 14,
    // so the short label is the whole name.
    EXPECT_EQ(added.name, "Jira Ticket");
    EXPECT_EQ(added.shortLabel, "Jira Ticket");
    EXPECT_EQ(added.systemPrompt, "Write a commit message following the Jira Ticket format: concise summary under "
                                  "50 chars + clear bullet points.");
    EXPECT_EQ(store->selectedTemplateID(), added.id);
    EXPECT_EQ(picker->currentText(), "Jira Ticket");
    EXPECT_EQ(prompt->toPlainText(), added.systemPrompt);
    EXPECT_TRUE(name->text().isEmpty());
    EXPECT_FALSE(remove->isHidden());

    prompt->selectAll();
    // Typing replaces the selected text, and the store is read straight after: an edit is stored
    // as it is typed, with no separate step to save it.
    QTest::keyClicks(prompt, "Say it in one line.");
    EXPECT_EQ(store->commitTemplates().last().systemPrompt, "Say it in one line.");
    EXPECT_EQ(store->commitTemplates().first(), CommitMessageTemplate::defaults().first()) << "no other template edited";

    // Switching loads another prompt into the same editor. The text must follow the selection.
    choose(*picker, CommitMessageTemplate::defaults().first().name);
    EXPECT_EQ(store->selectedTemplateID(), CommitMessageTemplate::defaults().first().id);
    EXPECT_EQ(prompt->toPlainText(), CommitMessageTemplate::defaults().first().systemPrompt);

    // Deletion acts on the selected template, so the added one is selected again first.
    choose(*picker, "Jira Ticket");
    QTest::mouseClick(remove, Qt::LeftButton);
    ASSERT_EQ(store->commitTemplates().size(), 1);
    // With the selected template gone, the selection must move to the one that remains, and the
    // picker and prompt with it. Being the last, it cannot be deleted, so the button hides again.
    EXPECT_EQ(store->selectedTemplateID(), CommitMessageTemplate::defaults().first().id);
    EXPECT_EQ(picker->count(), 1);
    EXPECT_EQ(prompt->toPlainText(), CommitMessageTemplate::defaults().first().systemPrompt);
    EXPECT_TRUE(remove->isHidden());
}

// A prompt holding characters Qt's editor gives back otherwise (a no-break space, U+2028) keeps them when the
// person types at its end: only the typed character is added to what is stored.
TEST_F(SettingsViewTest, APromptKeepsEveryCharacterShownTypedPastedOrCopied) {
    for (const QString& prompt : {"Write " + UnicodeSample::oneLineOfTroublemakers() + "\n- then this",
                                  UnicodeSample::lines(UnicodeSample::scalarValues()).join(u'\n')}) {
        // Only the prompt of the copy is replaced. Its id stays the default's, and selecting that
        // id makes the new tab open on this prompt.
        CommitMessageTemplate stored = CommitMessageTemplate::defaults().first();
        stored.systemPrompt = prompt;
        store->setCommitTemplates({stored});
        store->setSelectedTemplateID(stored.id);
        AITemplatesSettingsTab tab(*store);
        tab.show();
        // The stored prompt is passed as a function that reads the store at each call, so the
        // helper can compare after an edit and not with an old copy.
        EditorRoundTrip::expectKeepsEveryCharacter(*child<QPlainTextEdit>(tab, "templatePromptEditor"), prompt,
                                                   [&] { return store->commitTemplates().first().systemPrompt; });
    }
}

TEST_F(SettingsViewTest, EditingAPromptKeepsEveryCharacterItDidNotTouch) {
    CommitMessageTemplate stored = CommitMessageTemplate::defaults().first();
    // toPlainText() turns a no-break space into a plain space and U+2028 into a line feed. Storing
    // its result would therefore change two characters that the person never touched.
    stored.systemPrompt = QString::fromUtf8("Prix\u00a0: 5 EUR\u2028next line");
    store->setCommitTemplates({stored});
    store->setSelectedTemplateID(stored.id);
    AITemplatesSettingsTab tab(*store);
    tab.show();
    auto* prompt = child<QPlainTextEdit>(tab, "templatePromptEditor");
    EXPECT_EQ(store->commitTemplates().first().systemPrompt, stored.systemPrompt) << "showing it changed it";
    // Both special characters lie before the cursor, so the typed "!" must leave them as they
    // were.
    prompt->moveCursor(QTextCursor::End);
    QTest::keyClicks(prompt, "!");
    EXPECT_EQ(store->commitTemplates().first().systemPrompt, stored.systemPrompt + "!");
}
