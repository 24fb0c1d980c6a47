// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/single_instance.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <cstring>

#include "support/test_support.h"

using namespace Qt::StringLiterals;

namespace {

// Leaves a socket file behind as a crashed program does: bound, then closed without removal.
bool leaveStaleSocket(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A path of sizeof(sun_path) bytes or more is refused, so at least one zero of the cleared
    // address follows the copied bytes and ends the path.
    if (native.size() >= static_cast<qsizetype>(sizeof(address.sun_path))) {
        return false;
    }
    std::memcpy(address.sun_path, native.constData(), native.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // bind() is what creates the file on disk; without a socket descriptor it is skipped and the
    // result is false.
    const bool bound =
        fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    if (fd >= 0) {
        ::close(fd);
    }
    return bound && QFileInfo::exists(path);
}

TEST(SingleInstance, TheFirstClaimRunsAndALaterOneBringsItToTheFront) {
    QTemporaryDir folder;
    // The data subfolder is not created here, so the first claim has to succeed before the budget
    // file or its folder exists.
    const QString dataFile = folder.filePath(u"data/tally_nest.sqlite"_s);
    SingleInstance first(dataFile, folder.path());
    ASSERT_TRUE(first.claim());
    QSignalSpy activations(&first, &SingleInstance::activationRequested);

    SingleInstance second(dataFile, folder.path());
    EXPECT_FALSE(second.claim());
    // claim() has already returned by now, but the signal may arrive later, so the count is waited
    // for instead of read once.
    EXPECT_TRUE(spinUntil([&] { return activations.count() == 1; }));

    // The first one goes on answering.
    SingleInstance third(dataFile, folder.path());
    EXPECT_FALSE(third.claim());
    EXPECT_TRUE(spinUntil([&] { return activations.count() == 2; }));
}

TEST(SingleInstance, OtherBudgetFilesRunSideBySide) {
    QTemporaryDir folder;
    // Both share the socket folder and differ only in the data file, so two successful claims show
    // that the file's path keeps the instances apart.
    SingleInstance first(folder.filePath(u"one/tally_nest.sqlite"_s), folder.path());
    SingleInstance second(folder.filePath(u"two/tally_nest.sqlite"_s), folder.path());
    EXPECT_TRUE(first.claim());
    EXPECT_TRUE(second.claim());
}

TEST(SingleInstance, OneFileOneNameHoweverItsPathIsWritten) {
    const QString plain = u"/home/ann/.local/share/tally-nest/tally_nest.sqlite"_s;
    // The "." part and the doubled slash here, and the "x/.." detour below, must be resolved
    // before the name is made; otherwise one file could be opened by two programs.
    EXPECT_EQ(
        SingleInstance::serverName(plain),
        SingleInstance::serverName(u"/home/ann/.local/share/./tally-nest//tally_nest.sqlite"_s));
    EXPECT_EQ(
        SingleInstance::serverName(plain),
        SingleInstance::serverName(u"/home/ann/x/../.local/share/tally-nest/tally_nest.sqlite"_s));
    EXPECT_NE(SingleInstance::serverName(plain),
              SingleInstance::serverName(u"/home/bob/.local/share/tally-nest/tally_nest.sqlite"_s));
    // The user is part of the name, so users sharing the temporary folder stay apart.
    EXPECT_TRUE(SingleInstance::serverName(plain).contains(QString::number(::getuid())));
}

TEST(SingleInstance, ASocketLeftByACrashedProgramDoesNotStopAStart) {
    QTemporaryDir folder;
    const QString dataFile = folder.filePath(u"tally_nest.sqlite"_s);
    const QString socketPath = QDir(folder.path()).filePath(SingleInstance::serverName(dataFile));
    ASSERT_TRUE(leaveStaleSocket(socketPath));

    SingleInstance first(dataFile, folder.path());
    ASSERT_TRUE(first.claim());
    QSignalSpy activations(&first, &SingleInstance::activationRequested);

    // Its own socket replaced the stale one: a later start reaches it.
    SingleInstance second(dataFile, folder.path());
    EXPECT_FALSE(second.claim());
    EXPECT_TRUE(spinUntil([&] { return activations.count() == 1; }));
}

TEST(SingleInstance, OnlyItsOwnUserCanReachTheSocket) {
    QTemporaryDir folder;
    const QString dataFile = folder.filePath(u"tally_nest.sqlite"_s);
    const QString socketPath = QDir(folder.path()).filePath(SingleInstance::serverName(dataFile));
    {
        // The inner block ends the instance's life before the last check, which expects the socket
        // file to be gone with it.
        SingleInstance first(dataFile, folder.path());
        ASSERT_TRUE(first.claim());
        const QFileInfo socket(socketPath);
        ASSERT_TRUE(socket.exists());
        // Six bits cover group and others; the test passes only if none is set, as with mode 0600,
        // while 0660 would fail.
        const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                            QFileDevice::WriteOther | QFileDevice::ExeOther;
        EXPECT_FALSE(socket.permissions() & others) << Qt::hex << socket.permissions().toInt();
    }
    // A program that ends takes its socket with it.
    EXPECT_FALSE(QFileInfo::exists(socketPath));
}

TEST(SingleInstance, AFolderTooDeepForASocketLetsTheProgramRun) {
    QTemporaryDir folder;
    // A folder name of 120 characters is legal for mkpath(), but a Unix socket address on Linux
    // has room for 108 bytes, so this full path does not fit into one.
    const QString deep = folder.filePath(QString(120, u'd'));
    ASSERT_TRUE(QDir().mkpath(deep));
    SingleInstance first(folder.filePath(u"tally_nest.sqlite"_s), deep);
    EXPECT_TRUE(first.claim());
}

TEST(SingleInstance, AFolderThatCannotHoldTheLockLetsTheProgramRun) {
    // claim() returning true here means that failing to set up the lock counts as permission to
    // run, not as another instance running.
    SingleInstance instance(u"/nonexistent/tally_nest.sqlite"_s, u"/nonexistent/runtime"_s);
    EXPECT_TRUE(instance.claim());
}

}  // namespace
