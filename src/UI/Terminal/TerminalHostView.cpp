/*
 * Frames one terminal at a time and moves it between hosts. Attaching first releases the terminal
 * shown here, then has the other host let go of the new one, and only then takes it over. The
 * keyboard focus follows later, from the event loop.
 */
#include "UI/Terminal/TerminalHostView.h"

#include "UI/Terminal/TerminalPalette.h"
#include "UI/Terminal/TerminalView.h"

#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

TerminalHostView::TerminalHostView(QWidget* parent) : QWidget(parent) {
    setObjectName("terminalHost");
    setAttribute(Qt::WA_OpaquePaintEvent);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 4, 4);
    layout->setSpacing(0);
}

void TerminalHostView::attach(TerminalView* terminal) {
    if (terminal == m_mountedTerminal) return;
    if (m_mountedTerminal) {
        layout()->removeWidget(m_mountedTerminal);
        m_mountedTerminal->hide();
        // Without a parent, the released terminal is not deleted along with this host.
        m_mountedTerminal->setParent(nullptr);
    }
    m_mountedTerminal = terminal;
    if (!terminal) return;
    if (auto* previousHost = qobject_cast<TerminalHostView*>(terminal->parentWidget()))
        previousHost->attach(nullptr);
    terminal->setParent(this);
    layout()->addWidget(terminal);
    terminal->show();
    // Typing goes to the shell once the terminal is on screen.
    QTimer::singleShot(0, this, [this, terminal = QPointer<TerminalView>(terminal)] {
        // By the time this runs, the terminal may be deleted or replaced by another attach.
        if (terminal && terminal == m_mountedTerminal && window()->isVisible()) terminal->setFocus(Qt::OtherFocusReason);
    });
}

void TerminalHostView::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), TerminalPalette::background());
}
