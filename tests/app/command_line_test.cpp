#include "app/command_line.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(CommandLine, NoArgumentsRunsTheProgram) {
    const CommandLineOutcome outcome = parseCommandLine({u"tally-nest"_s});
    EXPECT_TRUE(outcome.run);
    EXPECT_TRUE(outcome.standardOutput.isEmpty());
    EXPECT_TRUE(outcome.standardError.isEmpty());
}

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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const CommandLineOutcome outcome =
            parseCommandLine(QStringList{u"tally-nest"_s} + c.arguments);
        EXPECT_FALSE(outcome.run);
        EXPECT_EQ(outcome.exitCode, c.exitCode);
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
}

}  // namespace
