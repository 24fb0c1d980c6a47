// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/single_instance.h"

#include <unistd.h>

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include "app/app_info.h"

using namespace Qt::StringLiterals;

namespace {

// How long a later start keeps trying to reach a first one that holds the lock but may not be
// listening yet, because it is still starting.
constexpr int activationTimeoutMs = 3000;
constexpr int connectAttemptMs = 500;
constexpr int retryPauseMs = 50;

}  // namespace

SingleInstance::SingleInstance(const QString& dataFilePath, const QString& folder, QObject* parent)
    : QObject(parent),
      _socketPath(QDir(folder).filePath(serverName(dataFilePath))),
      _lock(_socketPath + u".lock"_s) {
    // A lock is stale only when its program is gone, never because it is old.
    _lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultFolder() {
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

QString SingleInstance::serverName(const QString& dataFilePath) {
    // Socket paths are short, so the file's path goes in as a digest; the user id keeps users
    // apart in a shared temporary folder.
    const QByteArray path = QDir::cleanPath(QFileInfo(dataFilePath).absoluteFilePath()).toUtf8();
    const QByteArray digest = QCryptographicHash::hash(path, QCryptographicHash::Sha256).toHex();
    return u"%1-%2-%3"_s.arg(appName()).arg(::getuid()).arg(QString::fromLatin1(digest.left(32)));
}

bool SingleInstance::claim() {
    if (_lock.tryLock(0)) {
        _listen();
        return true;
    }
    if (_lock.error() != QLockFile::LockFailedError) {
        // The folder cannot hold a lock: run unguarded rather than not at all.
        return true;
    }
    // Another program holds the lock. When it cannot be reached it is stuck or still starting;
    // either way a second window on the same file is what this guard is here to prevent.
    _askRunningToActivate();
    return false;
}

void SingleInstance::_askRunningToActivate() const {
    const QDeadlineTimer deadline(activationTimeoutMs);
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(_socketPath);
        if (socket.waitForConnected(connectAttemptMs)) {
            // The connection itself is the request.
            socket.disconnectFromServer();
            return;
        }
        QThread::msleep(retryPauseMs);
    }
}

void SingleInstance::_listen() {
    // With the lock ours, a socket file left here belongs to a program that crashed.
    QLocalServer::removeServer(_socketPath);
    _server = std::make_unique<QLocalServer>();
    _server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(_server.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = _server->nextPendingConnection()) {
            socket->deleteLater();
            Q_EMIT activationRequested();
        }
    });
    // When listening fails this program still runs; later starts then only find the lock.
    _server->listen(_socketPath);
}
