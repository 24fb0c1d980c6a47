// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <array>
#include <csignal>

class QSocketNotifier;

// Hands the signals that ask a program to end over to the event loop, so that the program can
// close as its close button does (database closed, lock and socket removed, preferences
// written) instead of dying where it stands: SIGTERM from the session or `kill`, SIGINT from
// Ctrl+C in the terminal that started it, SIGHUP when that terminal goes away. A signal that
// was ignored at start (as `nohup` or a background job arranges) stays ignored. One per program.
class TerminationSignals : public QObject {
    Q_OBJECT

public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

Q_SIGNALS:
    // One of the signals arrived; emitted on this object's thread.
    void received();

private:
    void _readPending();

    static constexpr std::array handled{SIGTERM, SIGINT, SIGHUP};
    std::array<struct sigaction, handled.size()> _previous{};
    std::array<bool, handled.size()> _installed{};
    int _readEnd = -1;
    QSocketNotifier* _notifier = nullptr;
};
