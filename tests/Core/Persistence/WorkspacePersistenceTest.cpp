/*
 * Checks how the workspace document is written to and read from workspace.json in the data folder.
 * The fixture empties that folder around each test; a test then either saves a workspace built by
 * the helpers or writes raw bytes, and looks at the load result, the file text and the folder's
 * entries. A load result tells three outcomes apart: a workspace, no file, and a file that cannot
 * be read. The later tests put a damaged file, a link, a folder or a plain file in the way and
 * check what a save does to it. All tests share one path on disk, so they must not run at the same
 * time against the same folder.
 */
#include <gtest/gtest.h>

#include "Core/Persistence/WorkspacePersistence.h"
#include "Core/Platform/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QRegularExpression>

namespace {

// The folder, repository and profile IDs are spelled out again inside the JSON texts below, so a
// change here must be made there too. Braces are fine for QUuid here, but the document format
// refuses them.
const QUuid folderID("{0A1B2C3D-0000-4000-8000-00000000000F}");
const QUuid repositoryID("{0A1B2C3D-0000-4000-8000-0000000000A1}");
const QUuid profileID("{0A1B2C3D-0000-4000-8000-0000000000B1}");
const QUuid templateID("{30000000-0000-0000-0000-000000000001}");

// A minimal valid document; cases below change one part of it.
QByteArray documentWith(const char* members) {
    // The text stops before its closing brace, so members must be empty or start with a comma. An
    // empty string gives just the four required lists.
    return QByteArray(R"({"logicalFolders": [], "repositories": [], "openTabIDs": [], "commitTemplates": [])") +
           members + "}";
}

// The members are spliced in after tintRawValue and need a leading comma as well. isExpanded is
// left out on purpose: a caller must add it to get a document that loads, and passing an empty
// string is itself one of the refused cases.
QByteArray documentWithFolder(const char* folderMembers) {
    return QByteArray(R"({"logicalFolders": [{"id": "0A1B2C3D-0000-4000-8000-00000000000F", "name": "Work",
        "subtitle": "", "symbolName": "folder.fill", "tintRawValue": "ocean")") +
           folderMembers + R"(}], "repositories": [], "openTabIDs": [], "commitTemplates": []})";
}

// The subtitle and default identity keep their initial values. Each call uses the same ID, so two
// folders made here would clash in one workspace.
PersistedLogicalFolder folder(const QString& name, const QString& tintRawValue, bool isExpanded) {
    PersistedLogicalFolder result;
    result.id = folderID;
    result.name = name;
    result.symbolName = "folder";
    result.tintRawValue = tintRawValue;
    result.isExpanded = isExpanded;
    return result;
}

// logicalFolderID stays unset, which lets a test see that the key is left out of the file.
PersistedRepositoryRef repository(const QString& localPath, bool isFavorite) {
    PersistedRepositoryRef result;
    result.id = repositoryID;
    result.name = "kelvo";
    result.localPath = localPath;
    result.isFavorite = isFavorite;
    return result;
}

// Every field filled, every optional present.
PersistedWorkspace sampleWorkspace() {
    PersistedLogicalFolder work = folder("Work", "teal", true);
    work.subtitle = "Client projects";
    work.symbolName = "briefcase.fill";
    work.defaultIdentityID = profileID;
    PersistedRepositoryRef kelvo = repository("~/src/kelvo", true);
    kelvo.logicalFolderID = folderID;

    PersistedWorkspace workspace;
    workspace.logicalFolders = {work};
    workspace.repositories = {kelvo};
    workspace.openTabIDs = {repositoryID};
    workspace.activeRepositoryID = repositoryID;
    workspace.commitTemplates = CommitMessageTemplate::defaults();
    workspace.selectedTemplateID = templateID;
    // The dash lies outside ASCII and takes three bytes in UTF-8, so a round trip with this value
    // also covers text encoding.
    workspace.folderSortOrderRawValue = QString::fromUtf8("Name (A\u2013Z)");
    workspace.identityProfiles = QList<GitIdentityProfile>{
        {profileID, "Work", "Al Tester", "al@work.test", "~/.ssh/id_ed25519.pub", "ssh"},
    };
    return workspace;
}

// Gives each test an absent data folder. Clearing before the test removes what an interrupted run
// left behind, and clearing after it leaves nothing for the next one.
class WorkspacePersistenceTest : public testing::Test {
protected:
    void SetUp() override { clearDataFolder(); }
    void TearDown() override { clearDataFolder(); }

    // Removes everything at the data folder's path. One test puts a plain file there, which
    // removeRecursively() would not handle, hence the second branch; when nothing exists, the
    // failed remove is ignored.
    static void clearDataFolder() {
        const QString folder = DataFolder::kelvoDirectory();
        if (QFileInfo(folder).isDir())
            QDir(folder).removeRecursively();
        else
            QFile::remove(folder);
    }

    // Must name the same file that WorkspacePersistence uses, or raw bytes written here would
    // never be loaded.
    static QString filePath() { return QDir(DataFolder::kelvoDirectory()).filePath("workspace.json"); }

    // Replaces the whole file, since opening with WriteOnly truncates it. The file is closed on
    // return, so the bytes are on disk before a load. A failed ASSERT leaves only this helper, and
    // the calling test goes on.
    static void writeFile(const QByteArray& bytes) {
        ASSERT_TRUE(QDir().mkpath(DataFolder::kelvoDirectory()));
        QFile file(filePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // A file that cannot be opened reads as empty, so a test that compares two reads should also
    // check that the content is not empty.
    static QByteArray readFile(const QString& path = filePath()) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Hidden entries are included so that a leftover temporary file with a leading dot would be
    // seen too.
    static QStringList dataFolderEntries() {
        return QDir(DataFolder::kelvoDirectory()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

}  // namespace

TEST_F(WorkspacePersistenceTest, SavedWorkspaceLoadsBackWhole) {
    const PersistedWorkspace saved = sampleWorkspace();
    WorkspacePersistence::save(saved);

    const WorkspacePersistence::LoadResult result = WorkspacePersistence::load();
    // The checks below dereference the optional, so the test has to stop here when nothing was
    // loaded.
    ASSERT_TRUE(result.workspace);
    EXPECT_FALSE(result.foundUnreadableFile);
    EXPECT_EQ(toJson(*result.workspace), toJson(saved));
    // The JSON comparison above cannot notice a field that toJson() itself drops, because it would
    // be missing on both sides. These checks compare the members directly.
    EXPECT_EQ(result.workspace->commitTemplates, CommitMessageTemplate::defaults());
    EXPECT_EQ(result.workspace->identityProfiles, saved.identityProfiles);
    EXPECT_EQ(result.workspace->logicalFolders[0].defaultIdentityID, profileID);
    EXPECT_EQ(result.workspace->repositories[0].logicalFolderID, folderID);
}

TEST_F(WorkspacePersistenceTest, WritesSortedKeysUpperCaseUuidsAndLeavesAbsentValuesOut) {
    PersistedWorkspace workspace;
    workspace.logicalFolders = {folder("Work", "ocean", false)};
    workspace.repositories = {repository("/src/kelvo", false)};
    workspace.openTabIDs = {repositoryID};
    WorkspacePersistence::save(workspace);

    // Pins the exact bytes, including the four-space indent, the empty list spread over two lines
    // and the final newline. An empty subtitle is written as an empty string, whereas unset
    // optionals such as activeRepositoryID and logicalFolderID have no key at all.
    EXPECT_EQ(QString::fromUtf8(readFile()), QString::fromUtf8(R"({
    "commitTemplates": [
    ],
    "logicalFolders": [
        {
            "id": "0A1B2C3D-0000-4000-8000-00000000000F",
            "isExpanded": false,
            "name": "Work",
            "subtitle": "",
            "symbolName": "folder",
            "tintRawValue": "ocean"
        }
    ],
    "openTabIDs": [
        "0A1B2C3D-0000-4000-8000-0000000000A1"
    ],
    "repositories": [
        {
            "id": "0A1B2C3D-0000-4000-8000-0000000000A1",
            "isFavorite": false,
            "localPath": "/src/kelvo",
            "name": "kelvo"
        }
    ]
}
)"));
}

TEST_F(WorkspacePersistenceTest, EveryObjectOfAFullDocumentHasSortedKeys) {
    WorkspacePersistence::save(sampleWorkspace());
    const QString text = QString::fromUtf8(readFile());

    // The keys of one object share an indentation and must ascend; an object that opens deeper starts its
    // own run.
    QMap<qsizetype, QString> lastKeyAtIndent;
    // The first group holds the leading spaces and the second the key. Lines with only a brace, a
    // bracket or a list value do not match and are skipped.
    const QRegularExpression keyLine(R"re(^( *)"([^"]+)":)re");
    for (const QString& line : text.split(u'\n')) {
        const qsizetype indent = std::find_if(line.cbegin(), line.cend(), [](QChar c) { return c != u' '; }) - line.cbegin();
        // A list element opens with a brace on its own line. Keys remembered at deeper indents
        // belong to the previous element and are forgotten: a brace at indent 8 clears the entry
        // for indent 12, so the next object's first key is not compared with the last object's
        // final key.
        if (line.mid(indent).startsWith(u'{'))
            lastKeyAtIndent.removeIf([indent](auto entry) { return entry.key() > indent; });
        const QRegularExpressionMatch match = keyLine.match(line);
        if (!match.hasMatch()) continue;
        const qsizetype keyIndent = match.capturedLength(1);
        // The first key of a run is compared with a null string, which sorts before any key, so it
        // passes. The strict comparison also rejects a repeated key.
        EXPECT_LT(lastKeyAtIndent.value(keyIndent), match.captured(2)) << line.toStdString();
        lastKeyAtIndent[keyIndent] = match.captured(2);
    }

    // The pattern accepts both cases so that a lower-case UUID is found and fails the check, not
    // skipped.
    const QRegularExpression uuid("[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}");
    for (const QRegularExpressionMatch& match : uuid.globalMatch(text))
        EXPECT_EQ(match.captured(), match.captured().toUpper());
}

TEST_F(WorkspacePersistenceTest, SavingTheSameWorkspaceTwiceWritesTheSameBytes) {
    WorkspacePersistence::save(sampleWorkspace());
    const QByteArray first = readFile();
    WorkspacePersistence::save(sampleWorkspace());
    // Without this, two failed saves would both read as empty and count as equal.
    EXPECT_FALSE(first.isEmpty());
    EXPECT_EQ(readFile(), first);
    // The second save replaces the readable file and leaves neither a temporary file nor a
    // set-aside copy.
    EXPECT_EQ(dataFolderEntries(), QStringList{"workspace.json"});
}

TEST_F(WorkspacePersistenceTest, ReadsOnlyDocumentsThatKeepEveryRule) {
    struct Case {
        const char* name;
        QByteArray bytes;
        bool readable;
    };
    // Readable rows come first, refused ones after. Null counts as absent for an optional key but
    // spoils a required list, and a wrong type is refused even in an optional field: isFavorite
    // must be a boolean, so 1 fails. UUIDs need their hyphens and no braces, in either case.
    // Values that merely refer to nothing known, such as a tint of chartreuse or an open tab
    // without a repository, are accepted, as are unknown keys.
    const QList<Case> cases = {
        {"the four required lists, empty", documentWith(""), true},
        {"active repository null", documentWith(R"(, "activeRepositoryID": null)"), true},
        {"identity profiles null", documentWith(R"(, "identityProfiles": null)"), true},
        {"sort order naming no order", documentWith(R"(, "folderSortOrderRawValue": "Shuffled")"), true},
        {"open tab naming no repository",
         R"({"logicalFolders": [], "repositories": [], "commitTemplates": [],
             "openTabIDs": ["0A1B2C3D-0000-4000-8000-0000000000A1"]})",
         true},
        {"lower-case UUIDs",
         documentWith(R"(, "activeRepositoryID": "0a1b2c3d-0000-4000-8000-0000000000a1",
                         "selectedTemplateID": "30000000-0000-0000-0000-00000000000a")"),
         true},
        {"unknown top-level key", documentWith(R"(, "windowFrame": [1, 2])"), true},
        {"folder without default identity", documentWithFolder(R"(, "isExpanded": true)"), true},
        {"folder with a tint naming no tint",
         R"({"logicalFolders": [{"id": "0A1B2C3D-0000-4000-8000-00000000000F", "name": "W", "subtitle": "",
             "symbolName": "folder", "tintRawValue": "chartreuse", "isExpanded": false}],
             "repositories": [], "openTabIDs": [], "commitTemplates": []})",
         true},
        {"folder with an unknown key", documentWithFolder(R"(, "isExpanded": true, "badge": 3)"), true},
        {"folder with a null default identity",
         documentWithFolder(R"(, "isExpanded": true, "defaultIdentityID": null)"), true},

        {"no commit templates", R"({"logicalFolders": [], "repositories": [], "openTabIDs": []})", false},
        {"open tabs null",
         R"({"logicalFolders": [], "repositories": [], "openTabIDs": null, "commitTemplates": []})", false},
        {"folder without isExpanded", documentWithFolder(""), false},
        {"folder with a string for isExpanded", documentWithFolder(R"(, "isExpanded": "true")"), false},
        {"folder with a number for a default identity",
         documentWithFolder(R"(, "isExpanded": true, "defaultIdentityID": 7)"), false},
        {"active repository not a UUID", documentWith(R"(, "activeRepositoryID": "kelvo")"), false},
        {"active repository in braces",
         documentWith(R"(, "activeRepositoryID": "{0A1B2C3D-0000-4000-8000-0000000000A1}")"), false},
        {"active repository without hyphens",
         documentWith(R"(, "activeRepositoryID": "0A1B2C3D0000400080000000000000A1")"), false},
        {"active repository with a letter that is no hex digit",
         documentWith(R"(, "activeRepositoryID": "0A1B2C3D-0000-4000-8000-00000000000G")"), false},
        {"open tab that is a number",
         R"({"logicalFolders": [], "repositories": [], "openTabIDs": [1], "commitTemplates": []})", false},
        {"sort order that is a number", documentWith(R"(, "folderSortOrderRawValue": 2)"), false},
        {"repository with a number for isFavorite",
         R"({"logicalFolders": [], "openTabIDs": [], "commitTemplates": [],
             "repositories": [{"id": "0A1B2C3D-0000-4000-8000-0000000000A1", "name": "k",
                               "localPath": "/k", "isFavorite": 1}]})",
         false},
        {"identity profile without gpgFormat",
         documentWith(R"(, "identityProfiles": [{"id": "0A1B2C3D-0000-4000-8000-0000000000B1",
             "label": "W", "userName": "A", "userEmail": "a@b", "signingKey": ""}])"),
         false},
        {"template that is not an object",
         R"({"logicalFolders": [], "repositories": [], "openTabIDs": [], "commitTemplates": ["x"]})", false},
        {"lists given as an object",
         R"({"logicalFolders": {}, "repositories": [], "openTabIDs": [], "commitTemplates": []})", false},
        {"empty file", "", false},
        {"top level an array", "[]", false},
        {"top level null", "null", false},
        {"truncated document", documentWith("").chopped(1), false},
        {"text after the document", documentWith("") + "}", false},
    };
    for (const Case& c : cases) {
        writeFile(c.bytes);
        const WorkspacePersistence::LoadResult result = WorkspacePersistence::load();
        EXPECT_EQ(result.workspace.has_value(), c.readable) << c.name;
        // A file is present in each row, so exactly one of the two results must hold. Both are
        // false only when there is no file, which MissingFileIsNotUnreadable covers.
        EXPECT_EQ(result.foundUnreadableFile, !c.readable) << c.name;
        // Loading has to leave even a damaged file as it was, because only a later save sets it
        // aside.
        EXPECT_EQ(readFile(), c.bytes) << c.name << ": loading changed the file";
    }
}

TEST_F(WorkspacePersistenceTest, OptionalKeysMissingOrNullReadAsAbsent) {
    // Two optional keys are null and the other two are missing, so both ways of being absent are
    // checked against the same nullopt.
    writeFile(documentWith(R"(, "activeRepositoryID": null, "selectedTemplateID": null)"));
    const auto workspace = WorkspacePersistence::load().workspace;
    ASSERT_TRUE(workspace);
    EXPECT_TRUE(workspace->logicalFolders.isEmpty());
    EXPECT_TRUE(workspace->repositories.isEmpty());
    EXPECT_TRUE(workspace->openTabIDs.isEmpty());
    EXPECT_TRUE(workspace->commitTemplates.isEmpty());
    EXPECT_EQ(workspace->activeRepositoryID, std::nullopt);
    EXPECT_EQ(workspace->selectedTemplateID, std::nullopt);
    EXPECT_EQ(workspace->folderSortOrderRawValue, std::nullopt);
    EXPECT_EQ(workspace->identityProfiles, std::nullopt);
}

TEST_F(WorkspacePersistenceTest, LowerCaseUuidsReadAndAreWrittenUpperCase) {
    writeFile(documentWith(R"(, "activeRepositoryID": "0a1b2c3d-0000-4000-8000-0000000000a1")"));
    const auto workspace = WorkspacePersistence::load().workspace;
    ASSERT_TRUE(workspace);
    // The IDs are compared as parsed values, so the case of the text plays no part here; the check
    // on the saved text below is what covers it.
    EXPECT_EQ(workspace->activeRepositoryID, repositoryID);

    WorkspacePersistence::save(*workspace);
    EXPECT_TRUE(readFile().contains(R"("activeRepositoryID": "0A1B2C3D-0000-4000-8000-0000000000A1")"));
}

TEST_F(WorkspacePersistenceTest, UnknownKeysAreGoneAfterTheNextSave) {
    // Plants one unknown key inside the folder and one at the top level, by inserting it in front
    // of openTabIDs. Both must vanish, since a save writes only what the workspace holds.
    writeFile(documentWithFolder(R"(, "isExpanded": true, "badgeCount": 3)").replace(
        R"("openTabIDs")", R"("windowFrame": "0 0 800 600", "openTabIDs")"));
    const auto workspace = WorkspacePersistence::load().workspace;
    ASSERT_TRUE(workspace);

    WorkspacePersistence::save(*workspace);
    const QByteArray text = readFile();
    EXPECT_FALSE(text.contains("windowFrame"));
    EXPECT_FALSE(text.contains("badgeCount"));
    // Shows that the folder itself survived; otherwise badgeCount could be gone just because the
    // whole folder was lost.
    EXPECT_TRUE(text.contains(R"("isExpanded": true)"));
}

TEST_F(WorkspacePersistenceTest, MissingFileIsNotUnreadable) {
    // The fixture has already removed the folder, so there is nothing to find. That is the normal
    // first start and must not be reported as damage.
    const WorkspacePersistence::LoadResult result = WorkspacePersistence::load();
    EXPECT_FALSE(result.workspace);
    EXPECT_FALSE(result.foundUnreadableFile);
}

TEST_F(WorkspacePersistenceTest, SavingCreatesTheDataFolder) {
    // Guards the premise: if the folder already existed, the test would prove nothing about
    // creating it.
    ASSERT_FALSE(QFileInfo::exists(DataFolder::kelvoDirectory()));
    WorkspacePersistence::save(sampleWorkspace());
    EXPECT_TRUE(WorkspacePersistence::load().workspace);
}

TEST_F(WorkspacePersistenceTest, PlainFileInPlaceOfTheDataFolderIsLeftAlone) {
    const QString blocker = DataFolder::kelvoDirectory();
    // Creates only the parent, which leaves the data folder's own path free for a plain file.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(blocker).path()));
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a folder");
    // Closing flushes the text, so the save and the read below see the complete file.
    file.close();

    WorkspacePersistence::save(sampleWorkspace());

    EXPECT_TRUE(QFileInfo(blocker).isFile());
    EXPECT_EQ(readFile(blocker), "not a folder");
    EXPECT_FALSE(WorkspacePersistence::load().workspace);
}

TEST_F(WorkspacePersistenceTest, UnreadableFileIsSetAsideBeforeTheNextSave) {
    // The first 40 bytes end right after the bracket that opens the repositories list, so this is
    // a document cut off in the middle.
    const QByteArray damaged = documentWith("").left(40);
    writeFile(damaged);
    EXPECT_TRUE(WorkspacePersistence::load().foundUnreadableFile);

    WorkspacePersistence::save(sampleWorkspace());

    // The glob finds the set-aside file whatever its time stamp is; the stricter pattern below
    // then checks the stamp's form, eight digits, a T, six digits and a Z.
    const QStringList setAside =
        QDir(DataFolder::kelvoDirectory()).entryList({"workspace.json.unreadable-*"}, QDir::Files);
    ASSERT_EQ(setAside.size(), 1);
    EXPECT_TRUE(QRegularExpression(R"(^workspace\.json\.unreadable-\d{8}T\d{6}Z$)").match(setAside[0]).hasMatch())
        << setAside[0].toStdString();
    // The damaged bytes must be kept unchanged under the new name, so that nothing the user had is
    // lost to the save.
    EXPECT_EQ(readFile(QDir(DataFolder::kelvoDirectory()).filePath(setAside[0])), damaged);
    EXPECT_TRUE(WorkspacePersistence::load().workspace);

    // The file is readable now, so later saves replace it in place.
    WorkspacePersistence::save(sampleWorkspace());
    // The two entries are workspace.json and the one set-aside file. A third would mean that a
    // save also sets readable files aside.
    EXPECT_EQ(dataFolderEntries().size(), 2);
}

TEST_F(WorkspacePersistenceTest, SymbolicLinkInPlaceOfTheFileIsReplacedNotWrittenThrough) {
    ASSERT_TRUE(QDir().mkpath(DataFolder::kelvoDirectory()));
    const QString target = QDir(DataFolder::kelvoDirectory()).filePath("elsewhere.json");
    // The active repository serves as a mark: finding it after the load proves that the content
    // came through the link.
    const QByteArray elsewhere = documentWith(R"(, "activeRepositoryID": "0A1B2C3D-0000-4000-8000-0000000000A1")");
    {
        // The block closes the file, so its bytes are on disk before the link to it is loaded.
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(elsewhere);
    }
    ASSERT_TRUE(QFile::link(target, filePath()));
    const auto linked = WorkspacePersistence::load().workspace;
    ASSERT_TRUE(linked);
    EXPECT_EQ(linked->activeRepositoryID, repositoryID);

    WorkspacePersistence::save(sampleWorkspace());

    // The save must put a regular file in place of the link. Had it written through the link, the
    // target would now hold the sample workspace.
    EXPECT_EQ(readFile(target), elsewhere);
    EXPECT_FALSE(QFileInfo(filePath()).isSymLink());
    // The file is exactly Qt's indented form of toJson(), with nothing added around it.
    EXPECT_EQ(readFile(), QJsonDocument(toJson(sampleWorkspace())).toJson(QJsonDocument::Indented));
}

TEST_F(WorkspacePersistenceTest, FolderInPlaceOfTheFileIsUnreadableAndLeftAlone) {
    // Makes a folder that is itself named workspace.json, so the path exists but cannot be read as
    // a file.
    ASSERT_TRUE(QDir().mkpath(filePath()));

    const WorkspacePersistence::LoadResult result = WorkspacePersistence::load();
    EXPECT_FALSE(result.workspace);
    // Something is in the way, so this differs from a missing file, where the flag stays false.
    EXPECT_TRUE(result.foundUnreadableFile);

    WorkspacePersistence::save(sampleWorkspace());
    EXPECT_TRUE(QFileInfo(filePath()).isDir());
    EXPECT_EQ(dataFolderEntries(), QStringList{"workspace.json"}) << "no temporary file is left behind";
}
