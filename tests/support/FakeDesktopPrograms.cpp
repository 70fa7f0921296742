/*
 * Lays out a temporary folder of shell scripts, desktop entries and records. A started script
 * writes its arguments into the records folder, where the test polls for them, so files are the
 * only link between the detached process and the test. SessionScope changes process-wide
 * environment variables, so nested scopes must end in reverse order.
 */
#include "support/FakeDesktopPrograms.h"

#include "support/WaitFor.h"

#include <QDir>
#include <QFile>

FakeDesktopPrograms::FakeDesktopPrograms() {
    for (const char* folder : {"bin", "applications", "records"}) QDir(m_root.path()).mkpath(QString::fromUtf8(folder));
}

QString FakeDesktopPrograms::programFolder() const { return m_root.filePath(QStringLiteral("bin")); }

QString FakeDesktopPrograms::recordPath(const QString& program) const {
    return m_root.filePath(QStringLiteral("records/") + program);
}

void FakeDesktopPrograms::writeExecutable(const QString& path, const QByteArray& script) const {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(script);
    // Closing writes out the buffered script; Linux refuses to run a file still open for writing.
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void FakeDesktopPrograms::addProgram(const QString& name) const {
    // Written to a side file first, so a test never reads half a record.
    const QByteArray record = recordPath(name).toUtf8();
    // Started with "a b" and "c", the script records the lines "a b" and "c". The rename within
    // one folder makes the whole record appear at once, replacing an earlier one.
    writeExecutable(QDir(programFolder()).filePath(name),
                    "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + record + ".part'\nmv '" + record + ".part' '" + record + "'\n");
}

void FakeDesktopPrograms::addDesktopEntry(const QString& id, const QString& name, const QString& program) const {
    addProgram(program);
    QFile file(m_root.filePath(QStringLiteral("applications/") + id + QStringLiteral(".desktop")));
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2 %F\n")
                   .arg(name, QDir(programFolder()).filePath(program))
                   .toUtf8());
}

namespace {

constexpr const char* sessionVariables[] = {"PATH", "XDG_DATA_HOME", "XDG_DATA_DIRS"};

}  // namespace

FakeDesktopPrograms::SessionScope::SessionScope(const FakeDesktopPrograms& programs, const QByteArray& morePath) {
    for (const char* variable : sessionVariables) m_saved.append(qgetenv(variable));
    const QByteArray path = programs.programFolder().toUtf8();
    // The recording scripts find mv through the PATH they inherit, so under this scope a record is
    // finished only when morePath leads to mv.
    qputenv("PATH", morePath.isEmpty() ? path : path + ':' + morePath);
    qputenv("XDG_DATA_HOME", m_dataHome.path().toUtf8());
    // The folder holding "applications".
    qputenv("XDG_DATA_DIRS", programs.m_root.path().toUtf8());
}

FakeDesktopPrograms::SessionScope::~SessionScope() {
    int index = 0;
    for (const char* variable : sessionVariables) qputenv(variable, m_saved[index++]);
}

void FakeDesktopPrograms::setTextEditor(const QString& desktopID) const {
    // "$*" joins the arguments with spaces, so any other query prints nothing and exits nonzero.
    writeExecutable(QDir(programFolder()).filePath(QStringLiteral("xdg-mime")),
                    "#!/bin/sh\n[ \"$*\" = 'query default text/plain' ] && echo '" + desktopID.toUtf8() + ".desktop'\n");
}

ApplicationSearchPaths FakeDesktopPrograms::searchPaths() const {
    return {.executableFolders = {programFolder()}, .desktopEntryFolders = {m_root.filePath(QStringLiteral("applications"))}};
}

bool FakeDesktopPrograms::hasRecord(const QString& program) const { return QFile::exists(recordPath(program)); }

QStringList FakeDesktopPrograms::waitForRecord(const QString& program, int timeoutMs) const {
    if (!waitFor([&] { return hasRecord(program); }, std::chrono::milliseconds(timeoutMs))) return {};
    QFile file(recordPath(program));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    // Drops just the piece after the final newline. A program run without arguments records a lone
    // newline, giving one empty string rather than an empty list.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

// Records outlive their runs, so without this a second wait for the same program returns the old
// arguments at once.
void FakeDesktopPrograms::clearRecords() const {
    QDir records(m_root.filePath(QStringLiteral("records")));
    for (const QString& name : records.entryList(QDir::Files)) records.remove(name);
}
