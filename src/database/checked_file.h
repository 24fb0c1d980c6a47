// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// What lets an open skip reading every value of the budget file for its kind (the scan that costs
// a file of many months the most at start): a note beside the file, written as the program closes
// it, of the file as it was left (device, inode, size, times of change and SQLite's change
// counter), after it was checked on opening and changed only by this program since.
namespace trust {

// Notes the file at `filePath` as it is now. Call only when every value in it was checked or
// written by this program and no other program has committed to it since.
void rememberChecked(const QString& filePath);

// Whether the file at `filePath` is still byte for byte as noted: no write, no other file put at
// the path and no write-ahead log of another program since. A change time moves with every write
// and cannot be set back by a user, and SQLite's change counter with every commit. Call it after
// the file's first read, which has rolled back any journal left beside it.
bool unchangedSinceChecked(const QString& filePath);

}  // namespace trust
