// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/termination_signals.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>

namespace {

// The handler's side of the socket pair. A handler may do little more than write(), so it
// leaves a byte there for the event loop to find.
int handlerWriteEnd = -1;

void onTerminationSignal(int) {
    const int savedErrno = errno;
    const char byte = 1;
    // A full socket already holds a wake-up, so a failed write loses nothing.
    [[maybe_unused]] const ssize_t written = ::write(handlerWriteEnd, &byte, 1);
    errno = savedErrno;
}

}  // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, ends) != 0) {
        return;  // the signals keep their usual effect
    }
    handlerWriteEnd = ends[0];
    _readEnd = ends[1];
    _notifier = new QSocketNotifier(_readEnd, QSocketNotifier::Read, this);
    connect(_notifier, &QSocketNotifier::activated, this, &TerminationSignals::_readPending);

    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < handled.size(); ++i) {
        ::sigaction(handled[i], nullptr, &_previous[i]);
        if (_previous[i].sa_handler != SIG_IGN) {
            _installed[i] = ::sigaction(handled[i], &action, nullptr) == 0;
        }
    }
}

TerminationSignals::~TerminationSignals() {
    for (std::size_t i = 0; i < handled.size(); ++i) {
        if (_installed[i]) {
            ::sigaction(handled[i], &_previous[i], nullptr);
        }
    }
    if (_readEnd >= 0) {
        delete _notifier;
        ::close(handlerWriteEnd);
        ::close(_readEnd);
        handlerWriteEnd = -1;
    }
}

void TerminationSignals::_readPending() {
    // Signals that came close together are one request.
    char bytes[16];
    ssize_t read = 0;
    do {
        read = ::read(_readEnd, bytes, sizeof bytes);
    } while (read > 0);
    Q_EMIT received();
}
