// Renders the scan and auto-group sheets with results, in light and dark; with KELVO_SCREENSHOT_DIR set (see
// scripts/screenshots) the images are saved there, to be looked at.
#include "UI/Sheets/SheetTestSupport.h"

#include "UI/AppearanceScreenshots.h"
#include "UI/ScreenshotSupport.h"
#include "UI/Repositories/AutoGroupRepositoriesSheet.h"
#include "UI/Repositories/ScanRepositoriesSheet.h"

#include <QComboBox>
#include <QTemporaryDir>

namespace {

using LibraryManagementSheetsScreenshots = SheetTest;

// Makes the least that the scan needs here: a folder with .git/HEAD and no git command run. The
// text of HEAD sets what the repository is on: "ref: refs/heads/main" is the branch main, while a
// bare commit hash is a detached HEAD.
void writeRepositoryFolder(const QTemporaryDir& tree, const QString& relative, const QByteArray& head) {
    QDir().mkpath(tree.filePath(relative + "/.git"));
    QFile file(tree.filePath(relative + "/.git/HEAD"));
    if (file.open(QIODevice::WriteOnly)) file.write(head);
}

void shoot(QDialog& sheet, const QString& name, bool dark) {
    // A local object, so the appearance is tied to this one picture and each call chooses its own.
    const AppearanceInForce appearance(dark);
    // The condition never holds, so this waits out the full 80 ms and gives the sheet time to
    // settle before the picture.
    waitFor([] { return false; }, std::chrono::milliseconds(80));
    const QImage image = ScreenshotSupport::save(sheet, name + (dark ? "-dark" : ""));
    // The image is measured in device pixels and the sheet in logical ones: at a ratio of 2, 1200
    // by 800 pixels must be a sheet of 600 by 400.
    EXPECT_EQ(image.size() / image.devicePixelRatio(), sheet.size()) << name.toStdString();
}

TEST_F(LibraryManagementSheetsScreenshots, ScanSheetWithHits) {
    QTemporaryDir tree;
    writeRepositoryFolder(tree, "kelvo", "ref: refs/heads/main\n");
    writeRepositoryFolder(tree, "clients/acme-portal", "ref: refs/heads/feature/checkout-flow\n");
    // A hash in place of a branch, so the picture also has a repository with a detached HEAD.
    writeRepositoryFolder(tree, "clients/beta", "0123456789abcdef0123456789abcdef01234567\n");
    writeRepositoryFolder(tree, "oss/tools/formatter", "ref: refs/heads/develop\n");
    writeRepositoryFolder(tree, "notes", "ref: refs/heads/main\n");
    store->setLogicalFolders({{.name = "Work"}});
    // This path is already in the library, so the results include a repository that the scan need
    // not add.
    store->setRepositories({{.name = "notes", .localPath = tree.filePath("notes")}});
    for (const bool dark : {false, true}) {
        // A new sheet for each appearance, so nothing is carried over from the light picture to
        // the dark one.
        ScanRepositoriesSheet sheet(*store);
        present(sheet);
        sheet.scanFolder(tree.path());
        // The scan does not finish within the call, so without this wait the picture could show a
        // sheet without results.
        ASSERT_TRUE(waitFor([&] { return !sheet.isScanning(); }));
        child<QComboBox>(sheet, "assignmentPicker")->setCurrentIndex(1);  // by subfolder: the pills show
        shoot(sheet, "sheet-scan-repositories", dark);
    }
    ScanRepositoriesSheet empty(*store);
    present(empty);
    // This folder was not created, so the scan ends without hits and the empty state can be drawn.
    empty.scanFolder(tree.filePath("missing"));
    ASSERT_TRUE(waitFor([&] { return !empty.isScanning(); }));
    shoot(empty, "sheet-scan-repositories-empty", false);
}

TEST_F(LibraryManagementSheetsScreenshots, AutoGroupSheetWithProposals) {
    const LogicalFolder api{.name = "API"};
    store->setLogicalFolders({api});
    QList<RepositoryItem> library;
    // Three groups of paths: three under api, which shares its name with the existing folder, two
    // under web, and three in unrelated places that share the prefix "acme-". The name is the last
    // part of the path, so "/work/api/server" becomes "server".
    for (const char* path : {"/work/api/server", "/work/api/client", "/work/api/gateway", "/work/web/site",
                             "/work/web/admin", "/x/acme-one", "/y/acme-two", "/z/acme-three"})
        library.append({.name = QString(path).section(u'/', -1), .localPath = path});
    // Nine more in one directory, to show a group larger than the others.
    for (int i = 0; i < 9; ++i)
        library.append({.name = QStringLiteral("service-%1").arg(i), .localPath = QStringLiteral("/srv/many/service-%1").arg(i)});
    store->setRepositories(library);
    for (const bool dark : {false, true}) {
        AutoGroupRepositoriesSheet sheet(*store);
        present(sheet);
        shoot(sheet, "sheet-auto-group", dark);
    }
    store->setRepositories({});
    AutoGroupRepositoriesSheet empty(*store);
    present(empty);
    shoot(empty, "sheet-auto-group-empty", true);
}

}  // namespace
