#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// What the command line asks for: to run the program, or to stop at once with a text and an
// exit status (help, version, or a usage error).
struct CommandLineOutcome {
    bool run = true;
    int exitCode = 0;
    QString standardOutput;
    QString standardError;

    bool operator==(const CommandLineOutcome&) const = default;
};

// Reads the arguments (the program name first, as QCoreApplication::arguments() gives them).
// Known: --help (-h) and --version (-v). Anything else, option or not, is a usage error with
// exit status 2, since the program takes no files or values.
CommandLineOutcome parseCommandLine(const QStringList& arguments);

// Whether Qt will find a window system to open the window on. The platform is the one chosen
// with -platform or QT_QPA_PLATFORM, else the session's display. Of Qt's platforms only xcb and
// wayland need a display server, found through DISPLAY and WAYLAND_DISPLAY (or WAYLAND_SOCKET);
// the others (offscreen, eglfs, vnc, ...) need none.
bool windowSystemAvailable(const QStringList& arguments, const QProcessEnvironment& environment);

// The outcome of a command line read while no window system is available: help, version and
// mistakes as usual, and a start of the window refused with one line and exit status 1.
CommandLineOutcome parseCommandLineWithoutDisplay(const QStringList& arguments);
