// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/checked_file.h"

#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <optional>

using namespace Qt::StringLiterals;

namespace trust {

namespace {

QString noteOf(const QString& filePath) {
    return filePath + u".checked"_s;
}

// Bytes 24 to 27 of an SQLite file: one more with every commit of any connection that writes
// the file itself (a rollback journal).
std::optional<QByteArray> changeCounterOf(const QString& filePath) {
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(24)) {
        return std::nullopt;
    }
    const QByteArray counter = file.read(4);
    return counter.size() == 4 ? std::optional(counter) : std::nullopt;
}

// The file as it is now, in one line; none when it cannot be read.
std::optional<QByteArray> stateOf(const QString& filePath) {
    struct stat info {};
    if (::stat(QFile::encodeName(filePath).constData(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    const std::optional<QByteArray> counter = changeCounterOf(filePath);
    if (!counter) {
        return std::nullopt;
    }
    return QByteArray::number(static_cast<qulonglong>(info.st_dev)) + ' ' +
           QByteArray::number(static_cast<qulonglong>(info.st_ino)) + ' ' +
           QByteArray::number(static_cast<qlonglong>(info.st_size)) + ' ' +
           QByteArray::number(static_cast<qlonglong>(info.st_mtim.tv_sec)) + '.' +
           QByteArray::number(static_cast<qlonglong>(info.st_mtim.tv_nsec)) + ' ' +
           QByteArray::number(static_cast<qlonglong>(info.st_ctim.tv_sec)) + '.' +
           QByteArray::number(static_cast<qlonglong>(info.st_ctim.tv_nsec)) + ' ' +
           counter->toHex() + '\n';
}

}  // namespace

void rememberChecked(const QString& filePath) {
    const std::optional<QByteArray> state = stateOf(filePath);
    if (!state) {
        return;
    }
    // Written whole or not at all; a note that cannot be written only costs the next start time.
    QSaveFile note(noteOf(filePath));
    if (note.open(QIODevice::WriteOnly) && note.write(*state) == state->size()) {
        note.commit();
    }
}

bool unchangedSinceChecked(const QString& filePath) {
    // Another program's commits may wait in its log without touching the file.
    if (QFileInfo(filePath + u"-wal"_s).size() > 0) {
        return false;
    }
    QFile note(noteOf(filePath));
    if (!note.open(QIODevice::ReadOnly)) {
        return false;
    }
    const std::optional<QByteArray> state = stateOf(filePath);
    return state && note.read(state->size() + 1) == *state;
}

}  // namespace trust
