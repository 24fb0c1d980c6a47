// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

#include "database/app_database.h"
#include "ui/settings/settings_card.h"

class QLabel;
class QPushButton;

// The settings dialog's list of backups of the budget file, newest first: when each was taken,
// why, its months and size, with "Restore" on each, and "Back up now". A restore asks first, then
// opens the copy in the file's place; the window then shows it (and offers to undo it). A backup
// of a newer version is listed but refused; files kept as damaged are listed without "Restore".
class BackupsSection : public SettingsCard {
    Q_OBJECT

public:
    explicit BackupsSection(AppDatabase& db, QWidget* parent = nullptr);

    // Reads the list again from the backups folder.
    void reload();

Q_SIGNALS:
    // A backup was put in the file's place.
    void restored();

private:
    void _show(const QList<backups::BackupInfo>& listed);
    // Asks first, naming what is replaced and by what.
    void _confirm(const backups::BackupInfo& backup);
    void _restore(const backups::BackupInfo& backup);

    AppDatabase& _db;
    QPushButton* _backUpNow = nullptr;
    QWidget* _rows = nullptr;
    QLabel* _status = nullptr;
};
