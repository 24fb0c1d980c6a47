// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings/backups_section.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "database/schema.h"
#include "ui/common/text/labels.h"
#include "ui/common/theme.h"
#include "ui/common/when_done.h"

using namespace Qt::StringLiterals;

namespace {

// Lists the copies of the database and lets the user make a new one or go back to an old one.
// Database calls finish through whenDone: reload fetches the list and _show rebuilds the rows from
// it. A row's button leads to _confirm, which asks first, and from there to _restore. Both a
// finished backup and a finished restore call reload, while a failure of either puts its message
// in _status.
constexpr double backupsTextSize = 10;

// The locale is fixed to English, so month names match the surrounding English text whatever the
// system language is.
QString whenText(const QDateTime& takenAt) {
    return QLocale(QLocale::English).toString(takenAt, u"d MMM yyyy, HH:mm"_s);
}

// Only exactly 1 takes the singular; 0 gives "0 months".
QString monthCountText(qint64 months) {
    return months == 1 ? u"1 month"_s : u"%1 months"_s.arg(months);
}

// Why the copy exists, as the list says it.
QString reasonText(const backups::BackupInfo& backup) {
    // Damage is tested before the purpose, so a damaged copy reads the same whatever it was made
    // for.
    if (backup.damaged) {
        return u"kept as damaged"_s;
    }
    switch (backup.reason.purpose) {
        case backups::Purpose::unknown:
            // Empty text tells contentsText to leave the reason out, which avoids a separator with
            // nothing before it.
            return {};
        case backups::Purpose::dayStart:
            return u"day's first start"_s;
        case backups::Purpose::upgrade:
            return u"before upgrading"_s;
        case backups::Purpose::monthDelete:
            // An invalid date would format as empty text and leave the phrase without its end, so
            // the general wording is used instead.
            return backup.reason.month.isValid()
                       ? u"before deleting "_s +
                             QLocale(QLocale::English).toString(backup.reason.month, u"MMMM yyyy"_s)
                       : u"before deleting a month"_s;
        case backups::Purpose::restore:
            return u"before restoring"_s;
        case backups::Purpose::byHand:
            return u"by hand"_s;
    }
    // Reached only if the purpose holds a value outside the cases above.
    return {};
}

// Joins the parts with middle dots: a copy made by hand with 3 months and 2048 bytes reads "by
// hand · 3 months · 2.00 KiB".
QString contentsText(const backups::BackupInfo& backup) {
    const QString size = QLocale(QLocale::English).formattedDataSize(backup.sizeBytes);
    QStringList parts;
    const QString reason = reasonText(backup);
    if (!reason.isEmpty()) {
        parts.append(reason);
    }
    parts.append(monthCountText(backup.months));
    parts.append(size);
    QString text = parts.join(u" \u00b7 "_s);
    if (backup.version > schema::currentVersion) {
        text += u" \u00b7 newer version"_s;
    }
    return text;
}

QPushButton* textButton(const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setCursor(Qt::PointingHandCursor);
    setTextColour(button, theme::accentGreen);
    return button;
}

}  // namespace

BackupsSection::BackupsSection(AppDatabase& db, QWidget* parent)
    : SettingsCard(u"BACKUPS"_s, u"Checked copies of the budget file, newest first"_s, parent),
      _db(db) {
    setObjectName(u"backupsSection"_s);
    _backUpNow = textButton(u"Back up now"_s, this);
    _backUpNow->setObjectName(u"backUpNow"_s);
    _backUpNow->setAccessibleName(u"Back up now"_s);
    connect(_backUpNow, &QPushButton::clicked, this, [this] {
        whenDone(
            _db.backUp(), this, [this](const backups::BackupInfo&) { reload(); },
            [this](const std::exception& error) {
                _status->setText(u"Could not back up: %1"_s.arg(QString::fromUtf8(error.what())));
            });
    });
    setTrailing(_backUpNow);

    _rows = new QWidget(this);
    _rows->setObjectName(u"backupRows"_s);
    auto* rows = new QVBoxLayout(_rows);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(4);
    body()->addWidget(_rows);

    _status = makeLabel({}, theme::textLabel, backupsTextSize, this);
    _status->setObjectName(u"backupsStatus"_s);
    _status->setWordWrap(true);
    body()->addWidget(_status);
    // Comes last because the list ends up in _show, which fills _rows and writes to _status; both
    // must exist by then.
    reload();
}

void BackupsSection::reload() {
    whenDone(_db.listBackups(), this,
             [this](const QList<backups::BackupInfo>& listed) { _show(listed); });
}

// Only direct children are collected for deletion. Each row deletes its own labels and button, so
// a recursive search would return those as well and they would be deleted twice. The layout of
// _rows is not a widget, so it stays and takes the new rows.
void BackupsSection::_show(const QList<backups::BackupInfo>& listed) {
    // The list is short (at most 22 copies) and changes rarely: built anew each time.
    qDeleteAll(_rows->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    for (const backups::BackupInfo& backup : listed) {
        auto* row = new QWidget(_rows);
        row->setObjectName(u"backupRow"_s);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(
            makeLabel(whenText(backup.takenAt), theme::textPrimary, backupsTextSize, row), 2);
        line->addWidget(makeLabel(contentsText(backup), theme::textLabel, backupsTextSize, row), 3);
        // A damaged file is listed so that it is seen; it is no copy to go back to.
        if (!backup.damaged) {
            auto* restore = textButton(u"Restore"_s, row);
            restore->setObjectName(u"restoreBackup"_s);
            restore->setAccessibleName(u"Restore the backup of %1"_s.arg(whenText(backup.takenAt)));
            // The copy's details are captured by value, since the click comes after the loop
            // variable is gone.
            connect(restore, &QPushButton::clicked, this, [this, backup] { _confirm(backup); });
            line->addWidget(restore);
        }
        _rows->layout()->addWidget(row);
    }
    // Also wipes an earlier failure message once the list has been read again.
    _status->setText(listed.isEmpty() ? u"No backups yet."_s : QString());
}

// Counts the months of the present budget first, so that the question can set them beside those of
// the copy. Nothing is replaced until Restore is clicked in the box.
void BackupsSection::_confirm(const backups::BackupInfo& backup) {
    whenDone(_db.run(&backups::monthCount), this, [this, backup](qint64 months) {
        const QDateTime changed = QFileInfo(_db.filePath()).lastModified();
        const QLocale english(QLocale::English);
        // A file changed today shows only its time, such as "today 14:05"; an older change shows
        // the full date.
        const QString when = changed.date() == QDate::currentDate()
                                 ? u"today "_s + english.toString(changed.time(), u"HH:mm"_s)
                                 : whenText(changed);
        auto* box = new QMessageBox(QMessageBox::Question, u"Restore a backup"_s,
                                    u"Replace the budget (%1, changed %2) with the copy of %3 "
                                    "(%4)? The budget as it is now is kept as a copy first."_s.arg(
                                        monthCountText(months), when, whenText(backup.takenAt),
                                        monthCountText(backup.months)),
                                    QMessageBox::NoButton, this);
        box->setObjectName(u"restoreConfirmation"_s);
        // open() returns without waiting for an answer, so the box lives on the heap and deletes
        // itself when it closes.
        box->setAttribute(Qt::WA_DeleteOnClose);
        QPushButton* restore = box->addButton(u"Restore"_s, QMessageBox::AcceptRole);
        restore->setObjectName(u"confirmRestore"_s);
        // Cancel is the default button, so pressing Enter leaves the budget as it is.
        box->setDefaultButton(box->addButton(QMessageBox::Cancel));
        connect(restore, &QPushButton::clicked, this, [this, backup] { _restore(backup); });
        box->open();
    });
}

// restored() is emitted only on success, and before the list is read again. The reload is needed
// because the budget that was replaced is itself kept as a copy. On failure the rows stay and the
// error text is shown.
void BackupsSection::_restore(const backups::BackupInfo& backup) {
    whenDone(
        _db.restore(backup.path), this,
        [this](const backups::BackupInfo&) {
            Q_EMIT restored();
            reload();
        },
        [this](const std::exception& error) { _status->setText(QString::fromUtf8(error.what())); });
}
