/*
 * Runs a shell on a pseudo-terminal and joins it to a screen and a view. Bytes from the process
 * feed the screen, bytes the screen puts out go back to the process, and a new grid size in the
 * view resizes both. The current folder is learnt from the shell's own reports or, until it makes
 * one, from the foreground process shortly after output; changeDirectory also sets it ahead of the
 * shell. Title, folder and running state each pass through one setter that signals only real
 * changes.
 */
#include "UI/Terminal/KelvoTerminalSession.h"

#include "Core/Platform/LoginShell.h"
#include "Core/Platform/PseudoTerminalProcess.h"
#include "Core/State/LocalPath.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/Terminal/TerminalScreen.h"
#include "UI/Terminal/TerminalView.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace {

constexpr int initialRows = 14;
constexpr int initialColumns = 100;
// Output comes in bursts; the folder is read once a burst has begun, not once per read.
constexpr int directoryCheckDelayMs = 150;

QString folderName(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    // A path that ends in a slash has no file name, so the root folder "/" is shown as "/" itself.
    return name.isEmpty() ? path : name;
}

bool hasControlCharacter(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar character) {
        return character.unicode() < 0x20 || character.unicode() == 0x7f;
    });
}

// `text` as a terminal shows it literally: a control character (an escape sequence in a folder's name)
// becomes U+FFFD rather than acting on the screen.
QByteArray literalTerminalText(QString text) {
    for (QChar& character : text) {
        const char16_t code = character.unicode();
        // Covers the second control range, 0x80 to 0x9f, besides ESC and the other low codes,
        // since terminals may act on those too.
        if (code < 0x20 || (code >= 0x7f && code < 0xa0)) character = QChar::ReplacementCharacter;
    }
    return text.toUtf8();
}

// Nothing is special to the shell inside single quotes except the quote itself, so each one closes
// the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
QString shellQuoted(QString path) { return u'\'' + path.replace(u'\'', QStringLiteral("'\\''")) + u'\''; }

}  // namespace

KelvoTerminalSession::KelvoTerminalSession(const QString& workingDirectory, qreal fontSize, QObject* parent)
    : QObject(parent),
      m_screen(std::make_unique<TerminalScreen>(initialRows, initialColumns)),
      m_process(std::make_unique<PseudoTerminalProcess>()),
      m_view(new TerminalView(*m_screen)) {
    const QString expanded = expandedLocalPath(workingDirectory);
    m_currentDirectory = expanded.isEmpty() ? QDir::homePath() : expanded;
    m_title = folderName(m_currentDirectory);
    m_view->resize(800, 220);
    updateFontSize(fontSize);

    m_directoryCheck = new QTimer(this);
    m_directoryCheck->setSingleShot(true);
    m_directoryCheck->setInterval(directoryCheckDelayMs);
    connect(m_directoryCheck, &QTimer::timeout, this, &KelvoTerminalSession::followForegroundDirectory);

    connect(m_process.get(), &PseudoTerminalProcess::received, m_screen.get(), &TerminalScreen::feed);
    connect(m_process.get(), &PseudoTerminalProcess::received, this, [this] {
        // A running timer is not restarted, so a long stream of output still gets its folder
        // checks instead of putting them off until it falls silent.
        if (!m_shellReportsDirectory && !m_directoryCheck->isActive()) m_directoryCheck->start();
    });
    connect(m_process.get(), &PseudoTerminalProcess::finished, this, [this] { setIsRunning(false); });
    connect(m_screen.get(), &TerminalScreen::output, m_process.get(),
            [this](const QByteArray& bytes) { m_process->write(bytes); });
    connect(m_screen.get(), &TerminalScreen::titleChanged, this, &KelvoTerminalSession::applyReportedTitle);
    connect(m_screen.get(), &TerminalScreen::directoryReported, this, &KelvoTerminalSession::applyReportedDirectory);
    connect(m_view, &TerminalView::gridSizeChanged, this, [this](int rows, int columns) {
        m_screen->resize(rows, columns);
        m_process->resize(rows, columns);
    });
    if (auto* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &KelvoTerminalSession::stop);
}

// The view draws from *m_screen, so it is deleted here, while the screen still exists; members are
// destroyed only after this body. If the view has already been deleted, the QPointer is null and
// the delete does nothing.
KelvoTerminalSession::~KelvoTerminalSession() {
    m_process->terminate();
    delete m_view;  // a host that still shows it lets it go
}

TerminalView* KelvoTerminalSession::terminalView() const { return m_view; }

qint64 KelvoTerminalSession::processID() const { return m_process->processID(); }

void KelvoTerminalSession::startProcess() {
    // A shell started elsewhere would look as if it ran in the folder asked for: the terminal says it is gone.
    if (!QFileInfo(m_currentDirectory).isDir()) {
        m_process->terminate();
        setIsRunning(false);
        m_screen->feed("\r\n" + literalTerminalText(QStringLiteral("The folder %1 is missing: no shell was started. "
                                                                     "Move the folder back or reconnect its disk, "
                                                                     "then open a new terminal.")
                                                          .arg(m_currentDirectory)) +
                       "\r\n");
        return;
    }
    const auto environment = QProcessEnvironment::systemEnvironment();
    const QString program = LoginShell::program(environment);
    // Each shell has to prove anew that it reports its folder; a value left from the previous one
    // would keep the folder checks off.
    m_shellReportsDirectory = false;
    // Set before the start, so that a finish signalled early is not overwritten with true
    // afterwards.
    setIsRunning(true);
    const bool started = m_process->start({
        .program = program,
        .arguments = {LoginShell::loginName(program), QStringLiteral("-l")},
        .environment = LoginShell::environment(environment),
        .workingDirectory = m_currentDirectory,
        .rows = m_screen->rows(),
        .columns = m_screen->columns(),
    });
    if (!started) setIsRunning(false);
}

void KelvoTerminalSession::startIfNeeded() {
    if (!m_isRunning) startProcess();
}

void KelvoTerminalSession::stop() {
    m_process->terminate();
    setIsRunning(false);
}

void KelvoTerminalSession::restart() {
    // Has to come before terminate, while there is still a foreground process to ask. startProcess
    // then uses the updated m_currentDirectory.
    followForegroundDirectory();  // the new shell starts where the old one was
    m_process->terminate();
    m_screen->reset();
    startProcess();
}

void KelvoTerminalSession::clearBuffer() { m_process->write("\x0c"); }

void KelvoTerminalSession::updateFontSize(qreal size) {
    const QFont font = DesignFonts::monospaced(size);
    // The dock calls this each time it shows a session, so a font of the same size and family is
    // not set again.
    if (m_view->terminalFont().pixelSize() != font.pixelSize() || m_view->terminalFont().family() != font.family())
        m_view->setTerminalFont(font);
}

bool KelvoTerminalSession::changeDirectory(const QString& path) {
    const QString expanded = expandedLocalPath(path);
    // Quoting does not help against control characters: the terminal acts on a typed Return or
    // Ctrl+C before the shell reads the quotes.
    if (expanded.isEmpty() || hasControlCharacter(expanded) || !QFileInfo::exists(expanded)) return false;
    if (!m_process->isProgramInForeground()) return false;
    // Set without waiting for the shell. If the cd fails, the next folder check or report can
    // bring the real folder back.
    setCurrentDirectory(expanded);
    setTitle(folderName(expanded));
    m_process->write(QString(QStringLiteral("cd ") + shellQuoted(expanded) + u'\r').toUtf8());
    return true;
}

void KelvoTerminalSession::applyReportedTitle(const QString& title) {
    const QString trimmed = title.trimmed();
    if (!trimmed.isEmpty()) setTitle(trimmed);
}

void KelvoTerminalSession::applyReportedDirectory(const QString& url) {
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.scheme() != u"file" || parsed.path().isEmpty()) return;
    m_shellReportsDirectory = true;
    setCurrentDirectory(parsed.path());
}

// Keeps the spelling the session was given where it can: if /home/u/link leads to /data/app and
// the system names /data/app, the link path stays. After a move into src, the folder becomes
// /data/app/src.
void KelvoTerminalSession::followForegroundDirectory() {
    if (m_shellReportsDirectory) return;
    const QString folder = m_process->foregroundDirectory();
    // The system names the folder without symbolic links; the path the session was given may have them.
    if (folder.isEmpty() || QFileInfo(m_currentDirectory).canonicalFilePath() == folder) return;
    setCurrentDirectory(folder);
}

void KelvoTerminalSession::setTitle(const QString& title) {
    if (m_title == title) return;
    m_title = title;
    emit titleChanged();
}

void KelvoTerminalSession::setCurrentDirectory(const QString& directory) {
    if (m_currentDirectory == directory) return;
    m_currentDirectory = directory;
    emit currentDirectoryChanged();
}

void KelvoTerminalSession::setIsRunning(bool isRunning) {
    // A stop and the process's own finish can both report the same end; only the first one emits.
    if (m_isRunning == isRunning) return;
    m_isRunning = isRunning;
    emit isRunningChanged();
}
