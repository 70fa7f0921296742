#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>

#include <memory>

class PseudoTerminalProcess;
class QTimer;
class TerminalScreen;
class TerminalView;

// One embedded login shell: its pseudo-terminal, its screen and the view that shows it, with the title,
// current folder and running state the bottom dock shows. The view is made once and kept for the
// session's whole life; a host widget borrows it (see TerminalHostView). A session that goes away ends
// its shell, and so does the application quitting.
class KelvoTerminalSession final : public QObject {
    Q_OBJECT

public:
    // No start folder gives a session in the home folder. A start folder that does not exist (after "~"
    // expansion) starts no shell: the terminal says the folder is missing.
    KelvoTerminalSession(const QString& workingDirectory, qreal fontSize, QObject* parent = nullptr);
    ~KelvoTerminalSession() override;

    QUuid id() const { return m_id; }
    QString title() const { return m_title; }
    QString currentDirectory() const { return m_currentDirectory; }
    bool isRunning() const { return m_isRunning; }
    TerminalView* terminalView() const;
    // The shell's process id while it runs, else 0.
    qint64 processID() const;

    // Starts the login shell in `currentDirectory`, ending any shell still running; where that folder is
    // missing, the terminal says so and no shell starts.
    void startProcess();
    void startIfNeeded();
    void stop();
    // A new shell on a blank screen in the current folder; the old shell is ended, not sent anything.
    void restart();
    // Types Ctrl+L, the shell's clear-screen key.
    void clearBuffer();
    void updateFontSize(qreal size);
    // Types `cd '<path>'` and Return. Only while the shell itself has the terminal (no program runs in
    // the foreground), for a path that exists and holds no control characters; otherwise nothing is typed,
    // nothing changes and the result is false.
    bool changeDirectory(const QString& path);

signals:
    void titleChanged();
    void currentDirectoryChanged();
    void isRunningChanged();

private:
    void setTitle(const QString& title);
    void setCurrentDirectory(const QString& directory);
    void setIsRunning(bool isRunning);
    void applyReportedTitle(const QString& title);
    void applyReportedDirectory(const QString& url);
    void followForegroundDirectory();

    QUuid m_id = QUuid::createUuid();
    QString m_title;
    QString m_currentDirectory;
    bool m_isRunning = false;
    // Whether this shell tells its folder itself; most shells do not unless configured to, and the session
    // then reads the folder of the terminal's foreground process a moment after output arrives.
    bool m_shellReportsDirectory = false;
    QTimer* m_directoryCheck = nullptr;
    std::unique_ptr<TerminalScreen> m_screen;
    std::unique_ptr<PseudoTerminalProcess> m_process;
    QPointer<TerminalView> m_view;
};
