// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <csignal>

#include "database/app_database.h"
#include "database/file_opener.h"
#include "database/month_dao.h"
#include "database/schema.h"
#include "support/test_support.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int startTimeoutMs = 10000;
// "Within a few seconds": how long a second start may take to hand over and exit.
constexpr int raiseTimeoutMs = 5000;

// Where the started program may show its window.
enum class Display {
    offscreen,  // Qt's offscreen platform
    none,       // nothing: no platform chosen, no X11 or Wayland display (as over SSH)
};

// The built program, started with its own data, settings and runtime folders under `home`, the
// given display and the given logging rules.
class ProgramRun {
public:
    explicit ProgramRun(const QTemporaryDir& home, Display display = Display::offscreen,
                        const QString& loggingRules = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString& name :
             {u"QT_QPA_PLATFORM"_s, u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"WAYLAND_SOCKET"_s}) {
            env.remove(name);
        }
        if (display == Display::offscreen) {
            env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        }
        env.insert(u"QT_LOGGING_RULES"_s, loggingRules);
        env.insert(u"XDG_DATA_HOME"_s, home.filePath(u"data"_s));
        env.insert(u"XDG_CONFIG_HOME"_s, home.filePath(u"config"_s));
        env.insert(u"XDG_RUNTIME_DIR"_s, home.path());
        _process.setProcessEnvironment(env);
        _process.setProgram(QStringLiteral(TALLYNEST_PROGRAM));
    }
    ~ProgramRun() {
        if (_process.state() != QProcess::NotRunning) {
            _process.kill();
            _process.waitForFinished();
        }
    }

    void start(const QStringList& arguments = {}) {
        _process.setArguments(arguments);
        _process.start();
        ASSERT_TRUE(_process.waitForStarted(startTimeoutMs));
    }
    // The exit status, or none when the program still runs after the timeout.
    std::optional<int> exitCode(int timeoutMs = startTimeoutMs) {
        if (!_process.waitForFinished(timeoutMs) || _process.exitStatus() != QProcess::NormalExit) {
            return std::nullopt;
        }
        return _process.exitCode();
    }
    QString output() { return QString::fromLocal8Bit(_process.readAllStandardOutput()); }
    // Everything the program has written to its error output so far.
    QString errors() {
        _errors += QString::fromLocal8Bit(_process.readAllStandardError());
        return _errors;
    }
    QProcess& process() { return _process; }

private:
    QProcess _process;
    QString _errors;
};

// The first program is up once it listens on its socket next to its lock.
bool listening(const QTemporaryDir& home) {
    const QStringList sockets =
        QDir(home.path()).entryList({u"tally-nest-*"_s}, QDir::System | QDir::NoDotAndDotDot);
    return !sockets.isEmpty();
}

// Any lock or socket of the program in the runtime folder.
bool leftInRuntimeFolder(const QTemporaryDir& home) {
    return !QDir(home.path())
                .entryList({u"tally-nest-*"_s}, QDir::AllEntries | QDir::System | QDir::Hidden)
                .isEmpty();
}

// The month the program last showed, from its preference store.
std::optional<qint64> savedMonthId(const QTemporaryDir& home) {
    const QSettings prefs(home.filePath(u"config/tally-nest/tally-nest.conf"_s),
                          QSettings::IniFormat);
    bool ok = false;
    const qint64 id = prefs.value(u"selectedMonthId"_s).toLongLong(&ok);
    return ok ? std::optional(id) : std::nullopt;
}

TEST(Program, CommandLineOptionsEndAtOnceWithoutTouchingAFile) {
    const struct {
        QString argument;
        int exitCode;
        QString outputStart;
        QString errorStart;
    } cases[] = {
        {u"--version"_s,
         0,
         u"tally-nest "_s + QStringLiteral(TALLYNEST_EXPECTED_VERSION) + u'\n',
         {}},
        {u"--help"_s, 0, u"Usage: "_s, {}},
        {u"--no-such-option"_s, 2, {}, u"Unknown option 'no-such-option'."_s},
    };
    // Both with a window system and without one, where no window could open.
    for (const auto& [display, name] :
         {std::pair(Display::offscreen, "offscreen"), std::pair(Display::none, "no display")}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(name);
            SCOPED_TRACE(c.argument.toStdString());
            QTemporaryDir home;
            ProgramRun program(home, display);
            program.start({c.argument});
            EXPECT_EQ(program.exitCode(), c.exitCode);
            const QString output = program.output();
            const QString errors = program.errors();
            EXPECT_TRUE(c.outputStart.isEmpty() ? output.isEmpty()
                                                : output.startsWith(c.outputStart))
                << output.toStdString();
            EXPECT_TRUE(errors.startsWith(c.errorStart)) << errors.toStdString();
            EXPECT_FALSE(QFileInfo::exists(home.filePath(u"data"_s)));
            EXPECT_FALSE(QFileInfo::exists(home.filePath(u"config"_s)));
            EXPECT_TRUE(QDir(home.path()).isEmpty()) << "no lock or socket either";
        }
    }
}

TEST(Program, WithoutADisplayAStartIsRefusedInOneLine) {
    QTemporaryDir home;
    ProgramRun program(home, Display::none);
    program.start();
    EXPECT_EQ(program.exitCode(), 1);
    EXPECT_EQ(program.errors(), u"tally-nest needs a graphical session (no display found).\n"_s);
    EXPECT_TRUE(program.output().isEmpty());
    EXPECT_TRUE(QDir(home.path()).isEmpty()) << "no file, lock or socket";
}

// A budget file with the month May 2026 (one paycheck and one charge) and the given version.
void writeBudget(const QString& path, int version) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    const auto db = database_detail::openBudgetFile(path, std::chrono::milliseconds(1000));
    db->exec(R"(INSERT INTO "month_plans" ("id", "year", "month", "opening_balance_cents")
                VALUES (1, 2026, 5, 12345);)");
    db->exec(R"(INSERT INTO "paycheck_definitions" ("id", "month_plan_id", "sequence", "date",
                "amount_cents", "sort_order") VALUES (1, 1, 1, 0, 100000, 1);)");
    db->exec(R"(INSERT INTO "pay_period_items" ("paycheck_id", "description", "amount_cents",
                "date", "sort_order") VALUES (1, 'Rent, north', 15000, 0, 0);)");
    db->exec("PRAGMA user_version = " + std::to_string(version) + ";");
}

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The text poppler reads from a PDF file, or nothing when it is no PDF.
QString pdfText(const QString& path) {
    QProcess pdftotext;
    pdftotext.start(u"pdftotext"_s, {u"-enc"_s, u"UTF-8"_s, path, u"-"_s});
    pdftotext.waitForFinished();
    return pdftotext.exitCode() == 0 ? QString::fromUtf8(pdftotext.readAllStandardOutput())
                                     : QString();
}

// Every case once for each format.
template <typename Case, size_t count>
QList<std::pair<Case, QString>> casesInFormats(const Case (&cases)[count]) {
    QList<std::pair<Case, QString>> all;
    for (const Case& c : cases) {
        for (const QString& format : {u"csv"_s, u"pdf"_s}) {
            all.append({c, format});
        }
    }
    return all;
}

// An export, as a table or as the printed sheet, runs without a display, leaves the budget file
// and the runtime folder as they were, and writes its file whole or not at all.
TEST(Program, ExportWritesTheMonthOrExplainsInOneLine) {
    const struct {
        const char* name;
        QStringList arguments;  // %1 in an argument: the output folder; FORMAT: csv or pdf
        int version;            // of the budget file
        int exitCode;
        QString errorStart;  // empty: nothing on standard error
        QString outputName;  // relative to the output folder; empty: nothing is written
    } cases[] = {
        {"good month",
         {u"--export-FORMAT"_s, u"2026-05"_s, u"%1/may.FORMAT"_s},
         schema::currentVersion,
         0,
         {},
         u"may.FORMAT"_s},
        {"month 13",
         {u"--export-FORMAT"_s, u"2026-13"_s, u"%1/may.FORMAT"_s},
         schema::currentVersion,
         2,
         u"Usage: tally-nest --export-FORMAT YYYY-MM FILE"_s,
         {}},
        {"no file argument",
         {u"--export-FORMAT"_s, u"2026-05"_s},
         schema::currentVersion,
         2,
         u"Usage: tally-nest --export-FORMAT YYYY-MM FILE"_s,
         {}},
        {"month not in the file",
         {u"--export-FORMAT"_s, u"2026-06"_s, u"%1/june.FORMAT"_s},
         schema::currentVersion,
         1,
         u"tally-nest: the budget file has no month 2026-06"_s,
         {}},
        {"newer file",
         {u"--export-FORMAT"_s, u"2026-05"_s, u"%1/may.FORMAT"_s},
         schema::currentVersion + 1,
         1,
         u"tally-nest: cannot read the budget file: This budget file was written by a newer"_s,
         {}},
        {"output folder missing",
         {u"--export-FORMAT"_s, u"2026-05"_s, u"%1/gone/may.FORMAT"_s},
         schema::currentVersion,
         1,
         u"tally-nest: cannot write "_s,
         {}},
        {"output folder is a file",
         {u"--export-FORMAT"_s, u"2026-05"_s, u"%1/plain/may.FORMAT"_s},
         schema::currentVersion,
         1,
         u"tally-nest: cannot write "_s,
         {}},
    };
    for (const auto& [c, format] : casesInFormats(cases)) {
        SCOPED_TRACE(c.name);
        SCOPED_TRACE(format.toStdString());
        const auto formatted = [&](QString text) { return text.replace(u"FORMAT"_s, format); };
        QTemporaryDir home;
        QTemporaryDir out;
        const QString budget = home.filePath(u"data/tally-nest/tally_nest.sqlite"_s);
        writeBudget(budget, c.version);
        const QByteArray budgetBefore = contentsOf(budget);
        QFile plain(out.filePath(u"plain"_s));
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
        plain.close();

        QStringList arguments;
        for (const QString& argument : c.arguments) {
            arguments.append(
                formatted(argument.contains(u"%1"_s) ? argument.arg(out.path()) : argument));
        }
        ProgramRun program(home, Display::none);
        program.start(arguments);
        EXPECT_EQ(program.exitCode(), c.exitCode);
        const QString errors = program.errors();
        EXPECT_TRUE(program.output().isEmpty());
        if (c.errorStart.isEmpty()) {
            EXPECT_TRUE(errors.isEmpty()) << errors.toStdString();
        } else {
            EXPECT_TRUE(errors.startsWith(formatted(c.errorStart))) << errors.toStdString();
            EXPECT_EQ(errors.count(u'\n'), 1) << "one line: " << errors.toStdString();
        }

        QStringList expectedFiles{u"plain"_s};
        if (!c.outputName.isEmpty() && format == u"csv"_s) {
            expectedFiles.append(formatted(c.outputName));
            const QByteArray csv = contentsOf(out.filePath(formatted(c.outputName)));
            EXPECT_TRUE(csv.startsWith("date,section,description,amount,balance,paid,note\r\n"));
            EXPECT_TRUE(csv.contains(",pay period 1,\"Rent, north\",-150.00,973.45,no,\r\n"))
                << csv.toStdString();
        } else if (!c.outputName.isEmpty()) {
            expectedFiles.append(formatted(c.outputName));
            const QString sheet = pdfText(out.filePath(formatted(c.outputName)));
            EXPECT_TRUE(sheet.contains(u"May 2026"_s)) << sheet.toStdString();
            EXPECT_TRUE(sheet.contains(u"Rent, north"_s)) << sheet.toStdString();
            EXPECT_TRUE(sheet.contains(u"$973.45"_s)) << sheet.toStdString();
        }
        // Nothing else: no partial file and no temporary one beside it.
        expectedFiles.sort();
        EXPECT_EQ(
            QDir(out.path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
            expectedFiles);
        EXPECT_EQ(contentsOf(budget), budgetBefore) << "the budget file is only read";
        EXPECT_FALSE(leftInRuntimeFolder(home)) << "no lock or socket";
    }
}

// The session ending, Ctrl+C in the terminal and the terminal closing all end the program as
// its close button does: status 0, no lock or socket left behind, the month it opened saved.
TEST(Program, ARequestToEndClosesTheProgramCleanly) {
    const struct {
        int signal;
        const char* name;
    } cases[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir home;
        ProgramRun program(home);
        program.start();
        // A first start opens today's month and keeps the choice in its preference store.
        ASSERT_TRUE(spinUntil([&] { return savedMonthId(home).has_value(); }, startTimeoutMs));
        ::kill(static_cast<pid_t>(program.process().processId()), c.signal);
        EXPECT_EQ(program.exitCode(), 0) << program.errors().toStdString();
        EXPECT_FALSE(leftInRuntimeFolder(home));

        AppDatabase db(home.filePath(u"data/tally-nest/tally_nest.sqlite"_s));
        const QDate today = QDate::currentDate();
        const std::optional<MonthPlan> month =
            await(MonthDao(db).getMonth(today.year(), today.month()));
        ASSERT_TRUE(month.has_value());
        EXPECT_EQ(savedMonthId(home), month->id);
    }
}

// Started as `nohup` starts it, with SIGHUP ignored, the program outlives its terminal.
TEST(Program, ASignalIgnoredAtStartStaysIgnored) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction previous {};
    ::sigaction(SIGHUP, &ignore, &previous);
    QTemporaryDir home;
    ProgramRun program(home);
    program.start();
    ::sigaction(SIGHUP, &previous, nullptr);  // the program has inherited it
    ASSERT_TRUE(spinUntil([&] { return savedMonthId(home).has_value(); }, startTimeoutMs));

    const auto pid = static_cast<pid_t>(program.process().processId());
    ::kill(pid, SIGHUP);
    EXPECT_EQ(program.exitCode(1000), std::nullopt) << "it keeps running";
    ::kill(pid, SIGTERM);
    EXPECT_EQ(program.exitCode(), 0);
}

// The second start reaches the first program, whose window comes to the front: the first
// program's own window log says so, with the window's state after the request.
TEST(Program, ASecondStartBringsTheFirstWindowToTheFrontAndExitsZero) {
    QTemporaryDir home;
    ProgramRun first(home, Display::offscreen, u"tallynest.window.info=true"_s);
    first.start();
    ASSERT_TRUE(spinUntil([&] { return listening(home); }, startTimeoutMs));
    EXPECT_FALSE(first.errors().contains(u"Brought to the front"_s));

    ProgramRun second(home);
    second.start();
    EXPECT_EQ(second.exitCode(raiseTimeoutMs), 0);
    EXPECT_TRUE(spinUntil([&] { return first.errors().contains(u"Brought to the front"_s); },
                          raiseTimeoutMs))
        << first.errors().toStdString();
    EXPECT_TRUE(first.errors().contains(u"after: visible, not minimized, active)"_s))
        << first.errors().toStdString();
    EXPECT_EQ(first.process().state(), QProcess::Running);
}

TEST(Program, AfterACrashTheNextStartRunsAndGuardsTheFile) {
    QTemporaryDir home;
    ProgramRun crashed(home);
    crashed.start();
    ASSERT_TRUE(spinUntil([&] { return listening(home); }, startTimeoutMs));
    ::kill(static_cast<pid_t>(crashed.process().processId()), SIGKILL);
    ASSERT_TRUE(crashed.process().waitForFinished(startTimeoutMs));
    ASSERT_TRUE(listening(home)) << "the crash leaves its socket and lock behind";

    ProgramRun next(home);
    next.start();
    EXPECT_EQ(next.exitCode(2000), std::nullopt) << "it keeps running";

    ProgramRun third(home);
    third.start();
    EXPECT_EQ(third.exitCode(), 0);
    EXPECT_EQ(next.process().state(), QProcess::Running);
}

}  // namespace
