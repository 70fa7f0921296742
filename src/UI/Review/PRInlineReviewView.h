#pragma once

#include "Core/Models/ReviewStackModels.h"

#include <QFuture>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class CompactButton;
class ContentUnavailableView;
class ElidedLabel;
class FileStatusBadge;
class QLabel;
class QListView;
class QStackedWidget;
class ReviewCommentCountBadge;
class ReviewDiffCanvas;
class ReviewFileListModel;
class ReviewTotalsBadge;
class ReviewVerdictPopover;

// "Files Changed & Review" of a pull or merge request: a header (file count, line totals, comment count,
// refresh and "Finish Review" with its verdict popover), the changed files beside the selected file's
// diff with its comment threads, and the empty and loading states.
//
// The pane owns no data of the request: its host hands in the files, comments and the two busy flags, and
// every action leaves through a callback. A post or submission callback answers whether the text was
// sent; when it was not, the pane gives the text back to its composer or to the verdict popover, so a
// failed post never loses what was typed.
class PRInlineReviewView final : public QWidget {
    Q_OBJECT
public:
    struct Callbacks {
        std::function<void()> onRefresh;
        std::function<QFuture<bool>(const QString& path, int line, const QString& side, const QString& body,
                                    const std::optional<PRReviewComment>& replyTarget)>
            onPostLineComment;
        std::function<QFuture<bool>(PRReviewVerdict verdict, const QString& body)> onSubmitReview;
    };

    // The diff text size, shared with the text diff viewer.
    static constexpr const char* fontSizeKey = "kelvo.diffFontSize";

    explicit PRInlineReviewView(Callbacks callbacks, QWidget* parent = nullptr);

    void setFiles(const QList<PRChangedFile>& files);
    void setComments(const QList<PRReviewComment>& comments);
    void setLoading(bool isLoading);
    void setSubmitting(bool isSubmitting);

    const std::optional<QString>& selectedFilePath() const { return m_selectedFilePath; }
    void selectFile(const QString& filename);
    ReviewDiffCanvas* diffCanvas() const { return m_canvas; }
    ReviewVerdictPopover* verdictPopover() const { return m_popover; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildFileColumn();
    QWidget* buildDiffColumn();
    void readFontSize();
    void showContent();
    void showSelectedFile();
    void updateHeader();
    void postLineComment(const QString& path, int line, const QString& side, const QString& body,
                         const std::optional<PRReviewComment>& replyTarget);
    void submitReview(PRReviewVerdict verdict, const QString& body);

    Callbacks m_callbacks;
    QList<PRChangedFile> m_files;
    QList<PRReviewComment> m_comments;
    bool m_isLoading = false;
    bool m_isSubmitting = false;
    bool m_hasFiles = false;  // the first list of files was handed in
    std::optional<QString> m_selectedFilePath;

    QLabel* m_fileCount = nullptr;
    ReviewTotalsBadge* m_totals = nullptr;
    ReviewCommentCountBadge* m_commentCount = nullptr;
    CompactButton* m_refresh = nullptr;
    CompactButton* m_finishReview = nullptr;
    ReviewVerdictPopover* m_popover = nullptr;
    QStackedWidget* m_content = nullptr;
    QWidget* m_loadingPage = nullptr;
    ContentUnavailableView* m_noFiles = nullptr;
    QWidget* m_split = nullptr;
    ReviewFileListModel* m_fileModel = nullptr;
    QListView* m_fileList = nullptr;
    FileStatusBadge* m_fileBadge = nullptr;
    ElidedLabel* m_fileName = nullptr;
    QStackedWidget* m_diffPages = nullptr;
    ContentUnavailableView* m_noTextPatch = nullptr;
    ReviewDiffCanvas* m_canvas = nullptr;
};
