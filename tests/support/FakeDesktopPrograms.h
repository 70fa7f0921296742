#pragma once

#include "Core/Platform/ApplicationCommand.h"

#include <QStringList>
#include <QTemporaryDir>

// A folder of fake programs and an application folder, so tests find, start and watch applications without
// the machine's own ones. Each fake program writes the arguments it got, one a line, to its own record when
// it runs; programs are started detached, so a test waits for the record.
class FakeDesktopPrograms {
public:
    FakeDesktopPrograms();

    // An executable `name` in the program folder that records its arguments.
    void addProgram(const QString& name) const;
    // A desktop entry "<id>.desktop" named `name` whose Exec runs the recording program `program` on `%F`.
    void addDesktopEntry(const QString& id, const QString& name, const QString& program) const;
    // A fake xdg-mime that names `desktopID` as the default application of plain text.
    void setTextEditor(const QString& desktopID) const;

    ApplicationSearchPaths searchPaths() const;
    QString programFolder() const;
    // The arguments `program` was started with, once it has run; empty when it did not run in time.
    QStringList waitForRecord(const QString& program, int timeoutMs = 60000) const;
    bool hasRecord(const QString& program) const;
    void clearRecords() const;

    // While it lives, this session looks applications up among the fake ones only: PATH holds the program
    // folder (then `morePath`, for the system's own tools) and the XDG application folders only the fake
    // one. For views that look applications up in the session rather than through a launcher.
    class SessionScope {
    public:
        explicit SessionScope(const FakeDesktopPrograms& programs, const QByteArray& morePath = {});
        ~SessionScope();
        SessionScope(const SessionScope&) = delete;
        SessionScope& operator=(const SessionScope&) = delete;

    private:
        QTemporaryDir m_dataHome;
        QList<QByteArray> m_saved;
    };

private:
    QString recordPath(const QString& program) const;
    void writeExecutable(const QString& path, const QByteArray& script) const;

    QTemporaryDir m_root;
};
