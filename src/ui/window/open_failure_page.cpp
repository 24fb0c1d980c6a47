// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window/open_failure_page.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/common/text/labels.h"
#include "ui/common/theme.h"
#include "ui/window/wrapping_text.h"

using namespace Qt::StringLiterals;

// Lays out a title, a details text and two buttons, then fills them anew for each failure.
// showFailure() turns the cause into words, writes them with the path and the reason, and
// withdraws any earlier backup offer, so offerBackup() has to come after it. The buttons only pass
// the click on to the callbacks given here, and an empty callback makes a click do nothing.
OpenFailurePage::OpenFailurePage(std::function<void()> onTryAgain,
                                 std::function<void(const backups::BackupInfo&)> onRestore,
                                 QWidget* parent)
    : QWidget(parent) {
    setObjectName(u"openFailurePage"_s);

    auto* column = new QWidget(this);
    column->setMaximumWidth(640);
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(12);

    _title = makeLabel({}, theme::textPrimary, 13, column, QFont::DemiBold);
    _title->setObjectName(u"openFailureTitle"_s);
    _title->setWordWrap(true);
    columnLayout->addWidget(_title);

    _details = new WrappingText(theme::textLabel, 10, column);
    _details->setObjectName(u"openFailureDetails"_s);
    _details->setAccessibleName(u"Details"_s);
    columnLayout->addWidget(_details);

    _tryAgain = new QPushButton(u"Try again"_s, column);
    _tryAgain->setObjectName(u"tryAgain"_s);
    _tryAgain->setAccessibleName(u"Try again"_s);
    _tryAgain->setCursor(Qt::PointingHandCursor);
    setTextColour(_tryAgain, theme::accentGreen);
    connect(_tryAgain, &QPushButton::clicked, this, [onTryAgain = std::move(onTryAgain)] {
        if (onTryAgain) {
            onTryAgain();
        }
    });
    columnLayout->addWidget(_tryAgain, 0, Qt::AlignLeft);

    _restore = new QPushButton(column);
    _restore->setObjectName(u"restoreLatestBackup"_s);
    _restore->setCursor(Qt::PointingHandCursor);
    setTextColour(_restore, theme::accentGreen);
    // Reads _offered at the click, not when the connection is made, so the button restores the
    // backup offered last.
    connect(_restore, &QPushButton::clicked, this, [this, onRestore = std::move(onRestore)] {
        if (_offered && onRestore) {
            onRestore(*_offered);
        }
    });
    // Hidden explicitly, so that showing the page does not show the button too; it appears only
    // once offerBackup() has a backup to name.
    _restore->hide();
    columnLayout->addWidget(_restore, 0, Qt::AlignLeft);

    // The column keeps to the middle, at most 640 wide.
    auto* row = new QHBoxLayout;
    // The column gets four of six shares: a row 900 wide gives it about 600. From about 960 on,
    // its maximum of 640 holds and the two stretches share the rest.
    row->addStretch(1);
    row->addWidget(column, 4);
    row->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    layout->addLayout(row);
    layout->addStretch(1);
}

namespace {

struct FailureWords {
    QString title;
    QString advice;  // empty when trying again would not help
};

// The advice also decides whether "Try again" is shown: a cause that returns one here gets the
// button. A cause without a case of its own falls to the default, with a general title and no
// button.
FailureWords wordsFor(FailureCause cause) {
    switch (cause) {
        case FailureCause::locked:
            return {u"Another program is using the budget file."_s,
                    u"Close the other program, or wait until it is done, then try again."_s};
        case FailureCause::moved:
            return {u"The budget file was moved or deleted."_s,
                    u"Put the file back at this path, then try again."_s};
        case FailureCause::diskFull:
            // The file opened; it is today's new month that could not be written.
            return {u"The disk is full: this month could not be added to the budget file."_s,
                    u"Make room on the disk, then try again."_s};
        case FailureCause::readOnly:
        case FailureCause::writeDenied:
            // The file opened; the system refuses to let today's new month be written to it.
            return {u"The budget file cannot be written: this month could not be added to it."_s,
                    u"Make the file writable (it may be read-only or locked against changes), "
                    "then try again."_s};
        default:
            return {u"The budget file could not be opened."_s, {}};
    }
}

}  // namespace

void OpenFailurePage::showFailure(FailureCause cause, const QString& filePath,
                                  const QString& reason) {
    const FailureWords words = wordsFor(cause);
    _title->setText(words.title);
    QString details = QDir::toNativeSeparators(filePath) + u"\n\n"_s + reason;
    if (!words.advice.isEmpty()) {
        details += u"\n\n"_s + words.advice;
    }
    _details->setPlainText(details);
    _tryAgain->setVisible(!words.advice.isEmpty());
    offerBackup(std::nullopt);
}

// The backup is kept because the click handler needs it later. Without one, the button is hidden
// as the stored value is emptied, so the two stay in step.
void OpenFailurePage::offerBackup(std::optional<backups::BackupInfo> newest) {
    _offered = std::move(newest);
    if (!_offered) {
        _restore->hide();
        return;
    }
    // The English locale keeps the month name in the language of the label whatever the system's
    // own is: "Restore the latest backup (5 Mar 2026, 09:07)".
    const QString label = u"Restore the latest backup (%1)"_s.arg(
        QLocale(QLocale::English).toString(_offered->takenAt, u"d MMM yyyy, HH:mm"_s));
    _restore->setText(label);
    _restore->setAccessibleName(label);
    _restore->show();
}
