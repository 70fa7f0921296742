#pragma once

#include "Core/Models/DiffSource.h"
#include "Core/Models/WorkingCopyModels.h"
#include "UI/DiffViewer/DiffLineSelection.h"

#include <QWidget>

#include <optional>

class ConflictBannerView;
class ContentUnavailableView;
class DiffHeaderView;
class DiffHunkCanvas;
class QLabel;
class QStackedWidget;
class RichDiffPreviewView;
class VisualImageDiffView;
class WorkspaceStore;

// The one text-diff viewer: one changed file (or none) under a header of controls, with the conflict banner
// for a conflicted working-copy file, and as content the image comparison (images, and SVG files shown as
// pictures), the rich preview of Markdown, JSON, YAML and CSV files when switched on, or the file's hunks.
// `source` says where its files come from: the rich preview reads its texts there, and whitespace and
// context changes reload that source's diff. The working copy's view alone has the banner, line and hunk
// staging and the external-tool buttons.
//
// The view never runs git. It reads the file it is given and the store's image bytes, rich texts, diff
// settings and whether the file's diff is still being read (a file without hunks says it is loading until
// then), and calls store operations. Whitespace and context changes reload the diff that is shown.
class DiffView final : public QWidget {
    Q_OBJECT
public:
    // Settings read when a file is shown, and again whenever the Settings window changes one of them.
    static constexpr const char* fontSizeKey = "kelvo.diffFontSize";
    static constexpr const char* wordHighlightKey = "kelvo.diffWordHighlight";

    DiffView(WorkspaceStore& store, const std::optional<FileChange>& file, DiffSource source,
             QWidget* parent = nullptr);

    // Another file, or the same file reloaded. A different path resets the line selection, the SVG mode and
    // the rich preview; another version of the same path reads the rich preview's texts again.
    void setFile(const std::optional<FileChange>& file);

    const std::optional<FileChange>& file() const { return m_file; }
    const DiffLineSelection& selection() const { return m_selection; }
    bool showsVisualImage() const;
    bool svgShowsCode() const { return m_svgShowsCode; }
    bool showsRichPreview() const { return m_showRichPreview; }

private:
    void readSettings();
    void update();
    void updateContent();
    // Shows `page`, made with these texts the first time, in place of the diff.
    void showTooLarge(ContentUnavailableView*& page, const char* objectName, const QString& title,
                      const QString& symbol, const QString& description);
    void setSvgShowsCode(bool showsCode);
    void setShowRichPreview(bool on);
    bool allowsStagingActions() const { return m_source == DiffSource::workingCopy; }
    void loadRichTexts();
    void reloadShownDiff();
    void runSelectedLinesAction();

    WorkspaceStore& m_store;
    std::optional<FileChange> m_file;
    const DiffSource m_source;
    DiffLineSelection m_selection;
    bool m_svgShowsCode = false;
    bool m_showRichPreview = false;
    qreal m_fontSize = 12;
    bool m_wordHighlight = true;

    QStackedWidget* m_pages;
    ContentUnavailableView* m_noFile;
    QWidget* m_column;
    DiffHeaderView* m_header;
    ConflictBannerView* m_banner;
    QWidget* m_bannerDivider;
    QLabel* m_cutNote;  // says what is left out when the diff was too large to read whole
    QWidget* m_cutNoteDivider;
    QStackedWidget* m_content;
    ContentUnavailableView* m_noTextualDiff;
    QWidget* m_loading;
    DiffHunkCanvas* m_canvas;
    VisualImageDiffView* m_imageView = nullptr;
    ContentUnavailableView* m_imageTooLarge = nullptr;
    ContentUnavailableView* m_textTooLarge = nullptr;
    ContentUnavailableView* m_diffTooLarge = nullptr;
    RichDiffPreviewView* m_richView = nullptr;
};
