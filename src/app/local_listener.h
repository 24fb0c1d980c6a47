// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <chrono>

class QSocketNotifier;

// A Unix-domain socket listening at a file path, open to its user only, that reports each
// connection made to it. Written over the system calls rather than QLocalServer: Qt's network
// library and the Kerberos and proxy libraries it brings along cost a started program more than
// a megabyte of memory, for a socket that only ever hears a knock.
class LocalListener : public QObject {
    Q_OBJECT

public:
    explicit LocalListener(QObject* parent = nullptr);
    ~LocalListener() override;
    LocalListener(const LocalListener&) = delete;
    LocalListener& operator=(const LocalListener&) = delete;

    // Listens at `path`, replacing a socket file left there (the caller holds what makes it
    // stale). False when the path is too long for a socket or cannot be bound.
    bool listen(const QString& path);

Q_SIGNALS:
    // Someone connected; the connection is closed again at once.
    void knocked();

private:
    void _acceptPending();

    int _socket = -1;
    QString _path;
    QSocketNotifier* _notifier = nullptr;
};

// Connects to a listener at `path` and hangs up: the connection is the message. Tries again
// until `patience` has passed, since a listener may still be starting; false when none answered.
bool knockAt(const QString& path, std::chrono::milliseconds patience);
