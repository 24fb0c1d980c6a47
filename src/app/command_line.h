// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <optional>

#include "sheet/month_file.h"

using ExportFormat = sheet::MonthFileFormat;

// A month to write to a file, without a window.
struct MonthExportRequest {
    ExportFormat format = ExportFormat::csv;
    int year = 0;
    int month = 0;  // 1 to 12
    QString outputPath;

    bool operator==(const MonthExportRequest&) const = default;
};

// What the command line asks for: to run the program, to export a month, or to stop at once with
// a text and an exit status (help, version, or a usage error).
struct CommandLineOutcome {
    bool run = true;
    int exitCode = 0;
    QString standardOutput;
    QString standardError;
    // Set (and run false) for --export-csv and --export-pdf.
    std::optional<MonthExportRequest> monthExport{};

    bool operator==(const CommandLineOutcome&) const = default;
};

// Reads the arguments (the program name first, as QCoreApplication::arguments() gives them).
// Known: --help (-h), --version (-v), --export-csv YYYY-MM FILE and --export-pdf YYYY-MM FILE.
// Anything else, option or not, is a usage error with exit status 2, as is a malformed month, a
// missing or extra file or both exports at once.
CommandLineOutcome parseCommandLine(const QStringList& arguments);

// Whether the arguments ask for something that never opens a window (an export), so that the
// program answers them without a window system even where one is available.
bool asksForNoWindow(const QStringList& arguments);

// Whether the arguments ask for the printed sheet as a PDF, which is painted with Qt's GUI layer
// (on its offscreen platform, as no window is shown).
bool asksForPdf(const QStringList& arguments);

// Whether Qt will find a window system to open the window on. The platform is the one chosen
// with -platform or QT_QPA_PLATFORM, else the session's display. Of Qt's platforms only xcb and
// wayland need a display server, found through DISPLAY and WAYLAND_DISPLAY (or WAYLAND_SOCKET);
// the others (offscreen, eglfs, vnc, ...) need none.
bool windowSystemAvailable(const QStringList& arguments, const QProcessEnvironment& environment);

// The outcome of a command line read while no window system is available: help, version,
// exports and mistakes as usual, and a start of the window refused with one line and exit
// status 1.
CommandLineOutcome parseCommandLineWithoutDisplay(const QStringList& arguments);
