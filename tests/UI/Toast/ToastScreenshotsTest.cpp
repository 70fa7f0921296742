// Renders the toast on its own over an empty window, as a success, as an error and with git's several
// lines, in light and dark. With KELVO_SCREENSHOT_DIR set (see scripts/screenshots) the images are saved
// there, to be looked at.

#include "UI/ChromeTestSupport.h"

#include "UI/AppearanceScreenshots.h"
#include "UI/ScreenshotSupport.h"
#include "UI/Toast/ToastOverlayView.h"

class ToastScreenshots : public ChromeTest {};

TEST_F(ToastScreenshots, SuccessErrorAndManyLines) {
    QWidget window;
    window.resize(900, 300);
    window.setAutoFillBackground(true);
    new ToastOverlayView(*store, &window);
    window.show();
    struct Toast {
        const char* name;
        QString message;
        QString symbol;
        bool isError;
    };
    const Toast toasts[] = {
        {"toast-success", "Fetched all remotes", "checkmark.circle.fill", false},
        {"toast-error", "Push rejected: the remote has commits you do not have", "exclamationmark.triangle.fill", true},
        {"toast-lines",
         "Auto-merging README.md\nCONFLICT (content): Merge conflict in README.md\n"
         "Automatic merge failed; fix conflicts and then commit the result.",
         "exclamationmark.triangle.fill", true},
    };
    inEachAppearance([&](const QString& suffix) {
        for (const Toast& toast : toasts) {
            store->showToast(toast.message, toast.symbol, toast.isError);
            auto* pill = child<QWidget>(window, QStringLiteral("toastPill"));
            ASSERT_TRUE(waitFor([&] { return pill->mapTo(&window, QPoint()).y() == 10; }));  // at rest
            ScreenshotSupport::save(window, toast.name + suffix);
        }
    });
}
