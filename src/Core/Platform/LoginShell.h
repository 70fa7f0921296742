#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// How an embedded terminal starts the user's shell: which program, under which name, with which
// environment. Kept apart from the pseudo-terminal so the choices can be checked without starting anything.
namespace LoginShell {

// `SHELL` when it names an executable file, else the shell of the user's password entry when that is
// executable, else "/bin/sh": a shell that is not installed must not give a terminal that dies at once.
QString program(const QProcessEnvironment& environment);

// The name a login shell is started under: "-" followed by the program's file name ("-bash").
QString loginName(const QString& program);

// `environment` with the terminal's own variables set (TERM, COLORTERM, TERM_PROGRAM, replacing inherited
// values) and LANG set to "C.UTF-8" only where it is absent; as NAME=value strings.
QStringList environment(QProcessEnvironment environment);

}  // namespace LoginShell
