/*
 * Shows three stage previews above an editable result in a vertical splitter. Text runs both ways
 * between the editor and the session: typing stores it in the session, while a load button or the
 * session's changed signal brings it back through showSessionText. That method skips equal text
 * and blocks the editor's signals while loading, which keeps the two directions from feeding each
 * other. The stage texts are read once, at construction, so the previews and load buttons keep
 * what the session held then.
 */
#include "UI/ConflictResolution/FourPaneEditor.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "UI/ConflictResolution/ConflictPainting.h"
#include "UI/ConflictResolution/ConflictResolverSession.h"
#include "UI/ConflictResolution/StagePreviewEdit.h"
#include "UI/DesignSystem/DesignButton.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/SymbolPixmap.h"
#include "UI/DesignSystem/TextContrast.h"
#include "UI/Support/EditableTextEditor.h"

#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// A title bar: a dot of `tint` and the title in it (as dark or light as reading it takes), on the tint at 7 %
// over the window's colour. Both follow the palette, so a change of appearance while the editor is open
// recolours them.
class StageTitleBar final : public QWidget {
public:
    // The fill shows only because autoFillBackground paints the palette's Window colour, which
    // applyColors sets. That call comes last since it also writes to the title label.
    StageTitleBar(const QString& title, const QColor& tint, QWidget* parent) : QWidget(parent), m_tint(tint) {
        setObjectName(QStringLiteral("stageTitleBar"));
        setAutoFillBackground(true);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(10, 6, 10, 6);
        row->setSpacing(6);
        auto* dot = new QLabel(this);
        // Drawn at the screen's pixel ratio to stay sharp. The dot is made once from the plain
        // tint and is not redone when the palette changes.
        dot->setPixmap(ConflictPainting::dotPixmap(tint, 7, devicePixelRatioF()));
        m_title = new QLabel(title, this);
        m_title->setTextFormat(Qt::PlainText);
        m_title->setFont(DesignFonts::system(11.5, QFont::DemiBold));
        row->addWidget(dot);
        row->addWidget(m_title);
        row->addStretch();
        applyColors();
    }

protected:
    // Setting the palette in applyColors sends a PaletteChange to this same widget, so without the
    // flag the handler would call itself again and again.
    void changeEvent(QEvent* event) override {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::PaletteChange && !m_applyingColors) applyColors();
    }

private:
    void applyColors() {
        m_applyingColors = true;
        // The window's colour as inherited, not the fill this bar set on itself last time.
        const QColor window = parentWidget() ? parentWidget()->palette().color(QPalette::Window)
                                             : palette().color(QPalette::Window);
        const QColor fill = TextContrast::laidOver(KelvoTheme::withOpacity(m_tint, 0.07), window);
        QPalette colors = palette();
        colors.setColor(QPalette::Window, fill);
        setPalette(colors);
        QPalette titleColors = m_title->palette();
        // Readability is judged against the tinted fill, not the window colour, because the fill
        // is what lies behind the title.
        titleColors.setColor(QPalette::WindowText, TextContrast::readable(m_tint, fill));
        m_title->setPalette(titleColors);
        m_applyingColors = false;
    }

    QColor m_tint;
    QLabel* m_title = nullptr;
    bool m_applyingColors = false;
};

}  // namespace

FourPaneEditor::FourPaneEditor(ConflictResolverSession& session, QWidget* parent)
    : QSplitter(Qt::Vertical, parent), m_session(session) {
    setObjectName(QStringLiteral("fourPaneEditor"));
    // Neither half can be dragged shut; the minimum heights of 200 and 220 set below are where the
    // handle stops.
    setChildrenCollapsible(false);
    // With no document in the session, an empty one stands in and the previews start from its
    // default texts.
    const auto document = session.document().value_or(ConflictFileDocument{});
    // The language is picked from the file name alone, without its folder and without looking at
    // the text.
    const SyntaxLanguage language = detectSyntaxLanguage(QFileInfo(session.filePath()).fileName());

    auto* stages = new QWidget(this);
    stages->setMinimumHeight(200);
    auto* stageRow = new QHBoxLayout(stages);
    stageRow->setContentsMargins(0, 0, 0, 0);
    stageRow->setSpacing(1);
    // Each entry becomes one column, from left to right in the order of the list. The equal
    // stretch on each column shares the width evenly.
    struct Stage { QString title; QString text; QColor tint; const char* name; };
    for (const Stage& stage : {Stage{QStringLiteral("Base (:1 Ancestor)"), document.baseStageText,
                                     StandardColors::color(StandardColors::Name::orange), "baseStagePreview"},
                               Stage{QStringLiteral("Ours (:2 Current)"), document.oursStageText, KelvoTheme::cobalt(),
                                     "oursStagePreview"},
                               Stage{QStringLiteral("Theirs (:3 Incoming)"), document.theirsStageText,
                                     StandardColors::color(StandardColors::Name::purple), "theirsStagePreview"}}) {
        auto* column = new QVBoxLayout;
        column->setSpacing(0);
        column->addWidget(new StageTitleBar(stage.title, stage.tint, stages));
        auto* preview = new StagePreviewEdit(stage.text, language, session.fontSize(), stages);
        preview->setObjectName(QString::fromLatin1(stage.name));
        column->addWidget(preview, 1);
        stageRow->addLayout(column, 1);
    }
    addWidget(stages);

    auto* result = new QWidget(this);
    result->setMinimumHeight(220);
    auto* resultColumn = new QVBoxLayout(result);
    resultColumn->setContentsMargins(0, 0, 0, 0);
    resultColumn->setSpacing(0);
    auto* header = new QWidget(result);
    header->setAutoFillBackground(true);
    header->setBackgroundRole(QPalette::AlternateBase);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(12, 6, 12, 6);
    headerRow->setSpacing(8);
    auto* symbol = new QLabel(header);
    symbol->setPixmap(symbolPixmap(u"doc.text.fill", QSizeF(12, 12), KelvoTheme::aquamarine(), devicePixelRatioF()));
    auto* title = new QLabel(QStringLiteral("Final Merged Result (Editable)"), header);
    title->setFont(DesignFonts::system(12, QFont::DemiBold));
    headerRow->addWidget(symbol);
    headerRow->addWidget(title);
    headerRow->addStretch();
    struct Load { QString title; QString text; const char* name; };
    for (const Load& load : {Load{QStringLiteral("Load Ours"), document.oursStageText, "loadOursButton"},
                             Load{QStringLiteral("Load Theirs"), document.theirsStageText, "loadTheirsButton"},
                             Load{QStringLiteral("Load Base"), document.baseStageText, "loadBaseButton"}}) {
        auto* button = new DesignButton(load.title, DesignButton::Kind::bordered, header);
        button->setObjectName(QString::fromLatin1(load.name));
        // The lambda holds its own copy of the stage text, because the list and the local document
        // are gone by the time of a click. It refreshes the editor itself instead of counting on
        // the session to emit changed.
        connect(button, &QPushButton::clicked, this, [this, text = load.text] {
            m_session.setManualOutputText(text);
            showSessionText();
        });
        headerRow->addWidget(button);
    }
    resultColumn->addWidget(header);
    // The note and the editor must both exist before showSessionText runs, as it uses both
    // pointers and neither has a default value.
    m_notKeepableNote = EditableTextEditor::notKeepableNote(result);
    resultColumn->addWidget(m_notKeepableNote);
    m_editor = new EditableTextEditor(result);
    m_editor->setObjectName(QStringLiteral("mergedResultEditor"));
    m_editor->setFrameShape(QFrame::NoFrame);
    m_editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_editor->setFont(DesignFonts::monospaced(session.fontSize()));
    resultColumn->addWidget(m_editor, 1);
    addWidget(result);
    // Equal numbers ask for an even split; the splitter scales them to the height it really gets.
    setSizes({320, 320});

    // Fills the editor before textChanged is connected, so the first load is not taken for an edit
    // by the user.
    showSessionText();
    connect(m_editor, &EditableTextEditor::textChanged, this, [this] {
        // While the editor reports its text as not keepable, nothing is written back and the
        // session holds on to its last text.
        if (m_editor->isKeepable()) m_session.setManualOutputText(m_editor->textToSave());
    });
    // Edits made elsewhere in the session reach the editor this way. A change that came from
    // typing here finds equal text in showSessionText and ends there.
    connect(&m_session, &ConflictResolverSession::changed, this, &FourPaneEditor::showSessionText);
}

// Brings the editor in line with the session, which holds the text that counts.
void FourPaneEditor::showSessionText() {
    const QString& text = m_session.manualOutputText();
    // After a keystroke has been stored, both texts match and the return leaves the cursor and
    // undo history alone. A text that is not keepable is loaded again each time, since what the
    // editor would save cannot be compared with it.
    if (m_editor->isKeepable() && m_editor->textToSave() == text) return;
    // Lasts until the method returns. Without it, load would fire textChanged and write the text
    // just read back into the session.
    const QSignalBlocker quiet(m_editor);
    m_editor->load(text);
    // Must follow load, because isKeepable has to speak of the new text.
    m_notKeepableNote->setVisible(!m_editor->isKeepable());
}
