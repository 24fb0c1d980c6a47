// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <functional>
#include <optional>

#include "database/backup_files.h"
#include "database/database_error.h"

class QLabel;
class QPushButton;
class WrappingText;

// What the dashboard shows when the budget file cannot be opened: what happened, the file's
// path and the whole reason, selectable. When the cause may pass (another program holds the file,
// the file is gone from its path, the disk is full), a "Try again" button opens it again. When a
// backup is offered, a button restores the newest one.
class OpenFailurePage : public QWidget {
    Q_OBJECT

public:
    OpenFailurePage(std::function<void()> onTryAgain,
                    std::function<void(const backups::BackupInfo&)> onRestore,
                    QWidget* parent = nullptr);

    void showFailure(FailureCause cause, const QString& filePath, const QString& reason);
    // Offers to restore the backup; none hides the offer.
    void offerBackup(std::optional<backups::BackupInfo> newest);

private:
    QLabel* _title = nullptr;
    WrappingText* _details = nullptr;
    QPushButton* _tryAgain = nullptr;
    QPushButton* _restore = nullptr;
    std::optional<backups::BackupInfo> _offered;
};
