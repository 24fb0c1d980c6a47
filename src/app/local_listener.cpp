// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/local_listener.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QSocketNotifier>
#include <QThread>
#include <cstring>
#include <optional>

namespace {

// How long one connection attempt may wait for a listener whose queue is full, and the pause
// between attempts while no one listens yet.
constexpr timeval knockAttempt{0, 500'000};
constexpr unsigned long knockPauseMs = 50;

std::optional<sockaddr_un> socketAddress(const QString& path) {
    // The length that counts is that of the encoded bytes, not of the QString's characters, as one
    // character may take several bytes.
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The name needs its terminating zero inside the field.
    if (native.isEmpty() || native.size() >= static_cast<qsizetype>(sizeof(address.sun_path))) {
        return std::nullopt;
    }
    // The terminating zero is not copied: it comes from the zeroed address and the size check
    // above.
    std::memcpy(address.sun_path, native.constData(), native.size());
    return address;
}

bool knockOnce(const sockaddr_un& address) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &knockAttempt, sizeof knockAttempt);
    // A connection succeeds once it is in the listener's queue, before it is accepted, so true
    // means that a socket is listening there, not that its program has reacted yet.
    const bool answered =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return answered;
}

}  // namespace

LocalListener::LocalListener(QObject* parent) : QObject(parent) {}

LocalListener::~LocalListener() {
    // The socket is set only by a successful listen(), so an object that never listened does not
    // remove a file that belongs to another.
    if (_socket >= 0) {
        // The notifier goes first, so that it never watches a descriptor that is already closed.
        delete _notifier;
        ::close(_socket);
        QFile::remove(_path);
    }
}

bool LocalListener::listen(const QString& path) {
    const std::optional<sockaddr_un> address = socketAddress(path);
    // One object listens at most once; a second call is refused and leaves the first socket as it
    // is.
    if (!address || _socket >= 0) {
        return false;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return false;
    }
    // bind() fails on a path that already exists, even when no one listens there any more.
    QFile::remove(path);
    // The file is made with the socket's own mode, so no other user can connect at any moment.
    ::fchmod(fd, S_IRUSR | S_IWUSR);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 ||
        ::listen(fd, SOMAXCONN) != 0) {
        ::close(fd);
        return false;
    }
    // The members are set only after both calls succeed, so a failed listen() can be tried again.
    _socket = fd;
    _path = path;
    _notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(_notifier, &QSocketNotifier::activated, this, &LocalListener::_acceptPending);
    return true;
}

void LocalListener::_acceptPending() {
    int connection = -1;
    // One activation may stand for several waiting connections, so the queue is emptied. The loop
    // ends because the listening socket is non-blocking: with none left, accept4 returns -1
    // instead of waiting.
    while ((connection = ::accept4(_socket, nullptr, nullptr, SOCK_CLOEXEC)) >= 0) {
        ::close(connection);
        Q_EMIT knocked();
    }
}

bool knockAt(const QString& path, std::chrono::milliseconds patience) {
    const std::optional<sockaddr_un> address = socketAddress(path);
    if (!address) {
        return false;
    }
    const QDeadlineTimer deadline(patience);
    // The first attempt comes before the deadline is looked at, so even a patience of zero knocks
    // once. The calling thread is blocked throughout.
    while (!knockOnce(*address)) {
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(knockPauseMs);
    }
    return true;
}
