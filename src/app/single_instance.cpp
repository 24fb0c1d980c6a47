// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/single_instance.h"

#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "app/app_info.h"
#include "app/local_listener.h"

using namespace Qt::StringLiterals;

namespace {

// How long a later start keeps trying to reach a first one that holds the lock but may not be
// listening yet, because it is still starting.
constexpr std::chrono::milliseconds activationTimeout{3000};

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
    // The connection itself is the request.
    knockAt(_socketPath, activationTimeout);
}

void SingleInstance::_listen() {
    _listener = std::make_unique<LocalListener>();
    connect(_listener.get(), &LocalListener::knocked, this, &SingleInstance::activationRequested);
    // With the lock ours, a socket file left at the path belongs to a program that crashed and
    // is replaced. When listening fails this program still runs; later starts then only find
    // the lock.
    _listener->listen(_socketPath);
}
