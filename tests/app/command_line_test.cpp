// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The list holds the program name first, as argv does, so a list with that alone means no
// arguments.
TEST(CommandLine, NoArgumentsRunsTheProgram) {
    const CommandLineOutcome outcome = parseCommandLine({u"tally-nest"_s});
    EXPECT_TRUE(outcome.run);
    EXPECT_TRUE(outcome.standardOutput.isEmpty());
    EXPECT_TRUE(outcome.standardError.isEmpty());
}

// Each of these command lines must end without running the program. Status 0 puts its text on
// standard output and status 2 on standard error, with the other stream left empty. An unknown
// option wins over a valid one before it: --help followed by --frobnicate gives the error, not the
// help.
TEST(CommandLine, HelpVersionAndMistakesStopWithTheirTextAndStatus) {
    // The version that CMake's project() declares.
    const QString versionLine = u"tally-nest "_s + QStringLiteral(TALLYNEST_VERSION) + u'\n';
    const struct {
        QStringList arguments;
        int exitCode;
        QString outputStart;  // empty: nothing on standard output
        QString errorStart;   // empty: nothing on standard error
    } cases[] = {
        {{u"--help"_s}, 0, u"Usage: "_s, {}},
        {{u"-h"_s}, 0, u"Usage: "_s, {}},
        {{u"--version"_s}, 0, versionLine, {}},
        {{u"-v"_s}, 0, versionLine, {}},
        {{u"--frobnicate"_s}, 2, {}, u"Unknown option 'frobnicate'."_s},
        {{u"-x"_s}, 2, {}, u"Unknown option 'x'."_s},
        {{u"--version=2"_s}, 2, {}, u"Unexpected value after '--version'."_s},
        {{u"budget.sqlite"_s}, 2, {}, u"Unexpected argument 'budget.sqlite'."_s},
        {{u"--help"_s, u"--frobnicate"_s}, 2, {}, u"Unknown option 'frobnicate'."_s},
        {{u"--help-all"_s}, 2, {}, u"Unknown option 'help-all'."_s},
    };
    for (const auto& c : cases) {
        // All rows share the same checks, so the trace is what tells which arguments a failure
        // belongs to.
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const CommandLineOutcome outcome =
            parseCommandLine(QStringList{u"tally-nest"_s} + c.arguments);
        EXPECT_FALSE(outcome.run);
        EXPECT_EQ(outcome.exitCode, c.exitCode);
        // Every text starts with an empty prefix, so the startsWith check below proves nothing for
        // a stream that should be silent. Comparing emptiness first closes that gap, here and for
        // standard error.
        EXPECT_EQ(outcome.standardOutput.isEmpty(), c.outputStart.isEmpty());
        EXPECT_TRUE(outcome.standardOutput.startsWith(c.outputStart))
            << outcome.standardOutput.toStdString();
        EXPECT_EQ(outcome.standardError.isEmpty(), c.errorStart.isEmpty());
        EXPECT_TRUE(outcome.standardError.startsWith(c.errorStart))
            << outcome.standardError.toStdString();
        if (c.exitCode == 2) {
            // A mistake shows how to do it right.
            EXPECT_TRUE(outcome.standardError.contains(u"--version"_s));
        }
    }
    // The help offers nothing that the program would not answer.
    const QString help = parseCommandLine({u"tally-nest"_s, u"--help"_s}).standardOutput;
    // The table above has --help-all refused as an unknown option, so the help text must not
    // advertise it.
    EXPECT_FALSE(help.contains(u"--help-all"_s)) << help.toStdString();
}

// The month may follow the option or be joined to it with an equals sign, and the file may stand
// before the option. The month needs four digits, a dash and two digits from 01 to 12, so 2026-5,
// 2026-00 and 2026-13 are all usage errors, as are a missing file and a second one.
TEST(CommandLine, AnExportTakesAMonthAndAFile) {
    constexpr auto csv = ExportFormat::csv;
    constexpr auto pdf = ExportFormat::pdf;
    const struct {
        QStringList arguments;
        std::optional<MonthExportRequest> request;  // none: a usage error with status 2
    } cases[] = {
        {{u"--export-csv"_s, u"2026-05"_s, u"may.csv"_s},
         MonthExportRequest{csv, 2026, 5, u"may.csv"_s}},
        {{u"--export-csv=1999-12"_s, u"out/dec.csv"_s},
         MonthExportRequest{csv, 1999, 12, u"out/dec.csv"_s}},
        {{u"may.csv"_s, u"--export-csv"_s, u"2026-01"_s},
         MonthExportRequest{csv, 2026, 1, u"may.csv"_s}},
        {{u"--export-csv"_s, u"2026-13"_s, u"may.csv"_s}, std::nullopt},
        {{u"--export-csv"_s, u"2026-00"_s, u"may.csv"_s}, std::nullopt},
        {{u"--export-csv"_s, u"2026-5"_s, u"may.csv"_s}, std::nullopt},
        {{u"--export-csv"_s, u"May 2026"_s, u"may.csv"_s}, std::nullopt},
        {{u"--export-csv"_s, u"2026-05"_s}, std::nullopt},
        {{u"--export-csv"_s, u"2026-05"_s, u"a.csv"_s, u"b.csv"_s}, std::nullopt},
        {{u"--export-csv"_s}, std::nullopt},
        {{u"--export-pdf"_s, u"2026-05"_s, u"may.pdf"_s},
         MonthExportRequest{pdf, 2026, 5, u"may.pdf"_s}},
        {{u"--export-pdf=1999-12"_s, u"out/dec.pdf"_s},
         MonthExportRequest{pdf, 1999, 12, u"out/dec.pdf"_s}},
        {{u"--export-pdf"_s, u"2026-13"_s, u"may.pdf"_s}, std::nullopt},
        {{u"--export-pdf"_s, u"2026-05"_s}, std::nullopt},
        {{u"--export-pdf"_s}, std::nullopt},
        // One export at a time.
        {{u"--export-pdf"_s, u"2026-05"_s, u"--export-csv"_s, u"2026-05"_s, u"may"_s},
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        // Kept in a variable because four functions below must judge exactly the same list.
        const QStringList arguments = QStringList{u"tally-nest"_s} + c.arguments;
        const CommandLineOutcome outcome = parseCommandLine(arguments);
        // Even a valid export leaves run false; the request in monthExport is what tells it apart
        // from help or a version.
        EXPECT_FALSE(outcome.run);
        // Both sides are optionals, so a usage error must also leave no half-filled request
        // behind.
        EXPECT_EQ(outcome.monthExport, c.request);
        EXPECT_EQ(outcome.exitCode, c.request ? 0 : 2);
        EXPECT_EQ(outcome.standardError.isEmpty(), c.request.has_value())
            << outcome.standardError.toStdString();
        // A usage line names the export that was asked for (an option without its month is
        // the parser's own mistake, told with the help).
        if (!c.request && c.arguments.size() > 1 && c.arguments.size() < 5) {
            // The size limits leave out a lone option and the row with two exports. In the failing
            // rows that remain the option comes first, which first() relies on, so a new failing
            // row that starts with the file would need another way to find it. Cutting at the
            // equals sign keeps just the option name.
            EXPECT_TRUE(outcome.standardError.startsWith(u"Usage: tally-nest "_s +
                                                         c.arguments.first().section(u'=', 0, 0) +
                                                         u" YYYY-MM FILE"_s))
                << outcome.standardError.toStdString();
        }
        // An export never asks for a window, with or without a display; the sheet is painted.
        EXPECT_TRUE(asksForNoWindow(arguments));
        // The expectation comes from the raw text, not from whether the row is valid: a lone
        // --export-pdf, or one combined with a CSV export, still counts as asking for a PDF.
        EXPECT_EQ(asksForPdf(arguments), c.arguments.join(u' ').contains(u"--export-pdf"_s));
        // Comparing whole outcomes shows that a missing display changes nothing for an export,
        // neither its request nor its error text.
        EXPECT_EQ(parseCommandLineWithoutDisplay(arguments), outcome);
    }
    // Counterexamples for the two checks. A plain start does need a window, and a longer name such
    // as --export-csvx must not match, although --export-csv=1999-12 does. Testing for the bare
    // prefix would therefore be wrong.
    EXPECT_FALSE(asksForNoWindow({u"tally-nest"_s}));
    EXPECT_FALSE(asksForNoWindow({u"tally-nest"_s, u"--export-csvx"_s}));
    EXPECT_FALSE(asksForPdf({u"tally-nest"_s, u"--export-pdfx"_s}));
    const QString help = parseCommandLine({u"tally-nest"_s, u"--help"_s}).standardOutput;
    EXPECT_TRUE(help.contains(u"--export-csv <YYYY-MM>"_s)) << help.toStdString();
    EXPECT_TRUE(help.contains(u"--export-pdf <YYYY-MM>"_s)) << help.toStdString();
}

// A platform given as an argument beats QT_QPA_PLATFORM, and without either a non-empty display
// variable decides. Offscreen needs no display, while xcb and wayland each need their own kind. In
// a list such as wayland;xcb one usable entry is enough, so an X11 display makes it available.
TEST(CommandLine, AWindowSystemIsFoundWhereQtWouldFindOne) {
    const struct {
        const char* name;
        QStringList arguments;  // after the program name
        QList<std::pair<QString, QString>> environment;
        bool available;
    } cases[] = {
        {"nothing set", {}, {}, false},
        {"X11 display", {}, {{u"DISPLAY"_s, u":0"_s}}, true},
        {"empty X11 display", {}, {{u"DISPLAY"_s, {}}}, false},
        {"Wayland display", {}, {{u"WAYLAND_DISPLAY"_s, u"wayland-0"_s}}, true},
        {"Wayland socket handed over", {}, {{u"WAYLAND_SOCKET"_s, u"5"_s}}, true},
        {"offscreen platform", {}, {{u"QT_QPA_PLATFORM"_s, u"offscreen"_s}}, true},
        {"platform with options",
         {},
         {{u"QT_QPA_PLATFORM"_s, u"offscreen:fontengine=freetype"_s}},
         true},
        {"empty platform, X11 display",
         {},
         {{u"QT_QPA_PLATFORM"_s, {}}, {u"DISPLAY"_s, u":0"_s}},
         true},
        {"xcb without a display", {}, {{u"QT_QPA_PLATFORM"_s, u"xcb"_s}}, false},
        {"xcb with a display",
         {},
         {{u"QT_QPA_PLATFORM"_s, u"xcb"_s}, {u"DISPLAY"_s, u":1"_s}},
         true},
        {"wayland with only an X11 display",
         {},
         {{u"QT_QPA_PLATFORM"_s, u"wayland"_s}, {u"DISPLAY"_s, u":1"_s}},
         false},
        {"wayland, then xcb with an X11 display",
         {},
         {{u"QT_QPA_PLATFORM"_s, u"wayland;xcb"_s}, {u"DISPLAY"_s, u":1"_s}},
         true},
        {"platform argument", {u"-platform"_s, u"offscreen"_s}, {}, true},
        {"platform argument with two dashes", {u"--platform"_s, u"offscreen"_s}, {}, true},
        {"argument over variable",
         {u"-platform"_s, u"xcb"_s},
         {{u"QT_QPA_PLATFORM"_s, u"offscreen"_s}},
         false},
        {"last argument counts",
         {u"-platform"_s, u"offscreen"_s, u"-platform"_s, u"xcb"_s},
         {},
         false},
        {"argument without a value",
         {u"-platform"_s},
         {{u"QT_QPA_PLATFORM"_s, u"offscreen"_s}},
         true},
        {"other arguments", {u"--version"_s}, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts out empty and is built anew for each row, so neither the machine running the
        // tests nor the previous row can supply a display.
        QProcessEnvironment environment;
        for (const auto& [name, value] : c.environment) {
            environment.insert(name, value);
        }
        EXPECT_EQ(windowSystemAvailable(QStringList{u"tally-nest"_s} + c.arguments, environment),
                  c.available);
    }
}

// A plain start fails with status 1, which keeps it distinct from the status 2 of a usage mistake.
// Arguments that need no window get their usual answer.
TEST(CommandLine, WithoutADisplayAStartIsRefusedInOneLineAndTheRestAnswered) {
    const CommandLineOutcome start = parseCommandLineWithoutDisplay({u"tally-nest"_s});
    EXPECT_FALSE(start.run);
    EXPECT_EQ(start.exitCode, 1);
    EXPECT_TRUE(start.standardOutput.isEmpty());
    // Full equality, final line break included, is what holds the message to one line.
    EXPECT_EQ(start.standardError, u"tally-nest needs a graphical session (no display found).\n"_s);

    // One argument of each kind: help, version and a mistake.
    for (const QString& argument : {u"--help"_s, u"--version"_s, u"--frobnicate"_s}) {
        SCOPED_TRACE(argument.toStdString());
        const QStringList arguments{u"tally-nest"_s, argument};
        // The expected texts are already checked for parseCommandLine above, so it is enough that
        // both functions return equal outcomes.
        EXPECT_EQ(parseCommandLineWithoutDisplay(arguments), parseCommandLine(arguments));
    }
}

}  // namespace
