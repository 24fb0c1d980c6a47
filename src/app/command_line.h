#pragma once

#include <QString>
#include <QStringList>

// What the command line asks for: to run the program, or to stop at once with a text and an
// exit status (help, version, or a usage error).
struct CommandLineOutcome {
    bool run = true;
    int exitCode = 0;
    QString standardOutput;
    QString standardError;
};

// Reads the arguments (the program name first, as QCoreApplication::arguments() gives them).
// Known: --help (-h) and --version (-v). Anything else, option or not, is a usage error with
// exit status 2, since the program takes no files or values.
CommandLineOutcome parseCommandLine(const QStringList& arguments);
