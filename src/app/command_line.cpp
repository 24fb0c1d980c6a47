#include "app/command_line.h"

#include <QCommandLineParser>

#include "app/app_info.h"

using namespace Qt::StringLiterals;

namespace {

// The status of a command line that the program cannot follow, as usual for command-line tools.
constexpr int usageErrorExitCode = 2;

}  // namespace

CommandLineOutcome parseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"A desktop budget planner that plans one calendar month at a time."_s);
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();

    CommandLineOutcome outcome;
    if (!parser.parse(arguments)) {
        outcome = {false, usageErrorExitCode, {}, parser.errorText() + u'\n' + parser.helpText()};
    } else if (!parser.positionalArguments().isEmpty()) {
        outcome = {false,
                   usageErrorExitCode,
                   {},
                   u"Unexpected argument '%1'.\n"_s.arg(parser.positionalArguments().first()) +
                       parser.helpText()};
    } else if (parser.isSet(helpOption)) {
        outcome = {false, 0, parser.helpText(), {}};
    } else if (parser.isSet(versionOption)) {
        outcome = {false, 0, appName() + u' ' + appVersion() + u'\n', {}};
    }
    return outcome;
}
