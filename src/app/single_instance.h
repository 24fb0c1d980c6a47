// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

class LocalListener;

// Keeps one running program per user and budget file. The first start claims a lock file and
// listens on a local socket; a later start finds the lock taken, asks the first one over the
// socket to come to the front, and gives up. A lock left behind by a crashed program is taken
// over, and so is its socket.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    // `folder` holds the lock and the socket (the user's runtime folder in the program; a
    // temporary one in tests).
    SingleInstance(const QString& dataFilePath, const QString& folder, QObject* parent = nullptr);
    ~SingleInstance() override;

    // The user's own runtime folder, else the temporary folder (the names then carry the user).
    static QString defaultFolder();
    // The socket's name for this user and this budget file.
    static QString serverName(const QString& dataFilePath);

    // True when this is the first program for the file: it now listens for later starts. False
    // when another one runs: it has been asked to come to the front.
    bool claim();

Q_SIGNALS:
    // A later start for the same file wants this program's window in front.
    void activationRequested();

private:
    void _askRunningToActivate() const;
    void _listen();

    QString _socketPath;
    QLockFile _lock;
    std::unique_ptr<LocalListener> _listener;
};
