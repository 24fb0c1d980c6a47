// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"

#include <QCommandLineParser>
#include <QRegularExpression>

#include "app/app_info.h"

using namespace Qt::StringLiterals;

namespace {

// The status of a command line that the program cannot follow, as usual for command-line tools.
constexpr int usageErrorExitCode = 2;
// The status of a start that cannot open its window.
constexpr int noDisplayExitCode = 1;

// The platforms Qt is asked for, as -platform (the last one given; Qt also takes --platform)
// or else QT_QPA_PLATFORM lists them: names separated by ';', each with optional ':' options.
QStringList chosenPlatforms(const QStringList& arguments, const QProcessEnvironment& environment) {
    // The environment's value is only the starting point: a -platform argument found below
    // replaces it.
    QString choice = environment.value(u"QT_QPA_PLATFORM"_s);
    // The scan skips the program name and stops one short of the end, so that arguments[i + 1]
    // always exists; a trailing -platform with no value is passed over. There is no break, which
    // is what lets the last one given win.
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == "-platform"_L1 || arguments[i] == "--platform"_L1) {
            choice = arguments[i + 1];
        }
    }
    QStringList names;
    // Skipping empty parts makes an unset or empty choice give an empty list, which
    // windowSystemAvailable takes as no platform chosen.
    for (const QString& entry : choice.split(u';', Qt::SkipEmptyParts)) {
        // Only the name before the first ':' is kept: "offscreen:a=b;xcb" gives "offscreen" and
        // "xcb".
        names.append(entry.section(u':', 0, 0));
    }
    return names;
}

constexpr auto exportCsvName = "export-csv"_L1;
constexpr auto exportPdfName = "export-pdf"_L1;

// Looks through the raw arguments without the parser, so it answers even for a command line that
// parseCommandLine will refuse. Both spellings of a value count, "--export-csv 2026-05" and
// "--export-csv=2026-05", while a longer name such as "--export-csvx" does not.
bool asksFor(const QStringList& arguments, QLatin1StringView name) {
    const QString option = u"--"_s + name;
    // The program name is skipped; the min keeps sliced() within range when the list is empty.
    return std::ranges::any_of(arguments.sliced(std::min<qsizetype>(1, arguments.size())),
                               [&](const QString& argument) {
                                   return argument == option || argument.startsWith(option + u'=');
                               });
}

// "YYYY-MM" with a month from 01 to 12.
std::optional<MonthExportRequest> exportMonth(const QString& text) {
    static const QRegularExpression pattern(u"^(\\d{4})-(\\d{2})$"_s);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const int month = match.captured(2).toInt();
    // The pattern lets any two digits through, so "2026-00" and "2026-13" are turned away here.
    if (month < 1 || month > 12) {
        return std::nullopt;
    }
    // The format and the empty path only fill the fields; parseCommandLine sets both once it knows
    // the option and the file.
    return MonthExportRequest{ExportFormat::csv, match.captured(1).toInt(), month, {}};
}

}  // namespace

bool asksForNoWindow(const QStringList& arguments) {
    return asksFor(arguments, exportCsvName) || asksFor(arguments, exportPdfName);
}

bool asksForPdf(const QStringList& arguments) {
    return asksFor(arguments, exportPdfName);
}

// The branches below are tried in order and the first that fits decides, so moving one changes
// which message a mixed command line gets.
CommandLineOutcome parseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"A desktop budget planner that plans one calendar month at a time."_s);
    // Qt's own help option would also offer --help-all, which this parser cannot answer.
    const QCommandLineOption helpOption({u"h"_s, u"help"_s}, u"Displays this help."_s);
    parser.addOption(helpOption);
    const QCommandLineOption versionOption = parser.addVersionOption();
    const QCommandLineOption exportCsvOption(
        exportCsvName,
        u"Writes the month YYYY-MM of the budget file to FILE as CSV (a spreadsheet's table) "
        "and ends, without a window: tally-nest --export-csv YYYY-MM FILE."_s,
        u"YYYY-MM"_s);
    parser.addOption(exportCsvOption);
    const QCommandLineOption exportPdfOption(
        exportPdfName,
        u"Writes the month YYYY-MM of the budget file to FILE as a PDF of the printed sheet "
        "and ends, without a window: tally-nest --export-pdf YYYY-MM FILE."_s,
        u"YYYY-MM"_s);
    parser.addOption(exportPdfOption);
    const auto exportUsage = [](const QString& options) {
        return u"Usage: %1 %2 YYYY-MM FILE (a month such as 2026-05 and the file to write).\n"_s
            .arg(appName(), options);
    };

    // Starts as "run the program"; a command line that matches none of the branches leaves it so.
    CommandLineOutcome outcome;
    // parse() reports a mistake by returning false, where process() would print it and end the
    // program itself; this way the caller gets the text and status.
    if (!parser.parse(arguments)) {
        outcome = {false, usageErrorExitCode, {}, parser.errorText() + u'\n' + parser.helpText()};
    } else if (parser.isSet(exportCsvOption) && parser.isSet(exportPdfOption)) {
        outcome = {false, usageErrorExitCode, {}, exportUsage(u"--export-csv|--export-pdf"_s)};
    } else if ((parser.isSet(exportCsvOption) || parser.isSet(exportPdfOption)) &&
               !parser.isSet(helpOption) && !parser.isSet(versionOption)) {
        const bool pdf = parser.isSet(exportPdfOption);
        const QCommandLineOption& option = pdf ? exportPdfOption : exportCsvOption;
        // The month is the option's value and the file is the one positional argument:
        // "--export-pdf 2026-05 may.pdf" gives "2026-05" here and "may.pdf" below.
        std::optional<MonthExportRequest> request = exportMonth(parser.value(option));
        if (!request || parser.positionalArguments().size() != 1) {
            outcome = {
                false, usageErrorExitCode, {}, exportUsage(u"--"_s + option.names().first())};
        } else {
            request->format = pdf ? ExportFormat::pdf : ExportFormat::csv;
            request->outputPath = parser.positionalArguments().first();
            // Status 0 says only that the request was understood; the export itself is still to be
            // done by whoever reads monthExport.
            outcome = {false, 0, {}, {}, request};
        }
    } else if (!parser.positionalArguments().isEmpty()) {
        outcome = {false,
                   usageErrorExitCode,
                   {},
                   u"Unexpected argument '%1'.\n"_s.arg(parser.positionalArguments().first()) +
                       parser.helpText()};
    } else if (parser.isSet(helpOption)) {
        // Help comes before version, so a command line with both prints the help.
        outcome = {false, 0, parser.helpText(), {}};
    } else if (parser.isSet(versionOption)) {
        outcome = {false, 0, appName() + u' ' + appVersion() + u'\n', {}};
    }
    return outcome;
}

bool windowSystemAvailable(const QStringList& arguments, const QProcessEnvironment& environment) {
    const bool x11 = !environment.value(u"DISPLAY"_s).isEmpty();
    const bool wayland = !environment.value(u"WAYLAND_DISPLAY"_s).isEmpty() ||
                         !environment.value(u"WAYLAND_SOCKET"_s).isEmpty();
    const QStringList platforms = chosenPlatforms(arguments, environment);
    if (platforms.isEmpty()) {
        // With no platform named, either display server will do.
        return x11 || wayland;
    }
    // Qt tries the listed platforms in turn and takes the first that starts.
    return std::ranges::any_of(platforms, [&](const QString& name) {
        if (name == "xcb"_L1) {
            return x11;
        }
        // The prefix also covers variants such as "wayland-egl". Any other name counts as
        // available, so "xcb;offscreen" passes without a display thanks to its second entry.
        return name.startsWith("wayland"_L1) ? wayland : true;
    });
}

CommandLineOutcome parseCommandLineWithoutDisplay(const QStringList& arguments) {
    CommandLineOutcome outcome = parseCommandLine(arguments);
    // Only a start of the window is replaced; help, version, exports and usage errors keep their
    // own text and status.
    if (outcome.run) {
        outcome = {false,
                   noDisplayExitCode,
                   {},
                   appName() + u" needs a graphical session (no display found).\n"_s};
    }
    return outcome;
}
