// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/print/save_month_dialog.h"

#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {

struct FormatTexts {
    QString title;
    QString filter;
    QString suffix;
};

// The PDF texts need an exact match; every other format value falls through to the CSV ones.
FormatTexts textsOf(sheet::MonthFileFormat format) {
    if (format == sheet::MonthFileFormat::pdf) {
        return {u"Save as PDF"_s, u"PDF documents (*.pdf)"_s, u"pdf"_s};
    }
    return {u"Export CSV"_s, u"CSV tables (*.csv)"_s, u"csv"_s};
}

void warnNotWritten(QWidget* parent, const QString& path, const QString& why) {
    // Both texts go into one arg() call, so a "%2" inside the path is not taken for the place of
    // the reason.
    auto* box =
        new QMessageBox(QMessageBox::Warning, u"Not saved"_s,
                        u"%1 could not be written: %2"_s.arg(QDir::toNativeSeparators(path), why),
                        QMessageBox::Ok, parent);
    box->setObjectName(u"saveFailure"_s);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once, so the box lives on the heap and deletes itself when closed.
    box->open();
}

}  // namespace

QFileDialog* saveMonthWithDialog(QWidget* parent, const engine::ComputedMonth& month,
                                 sheet::MonthFileFormat format, QSettings& prefs) {
    const FormatTexts texts = textsOf(format);
    const QString folder =
        prefs
            .value(QLatin1StringView(exportFolderKey),
                   QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
            .toString();
    const QString name = u"tally-nest %1.%2"_s.arg(
        QDate(static_cast<int>(month.data.plan.year), static_cast<int>(month.data.plan.month), 1)
            .toString(u"yyyy-MM"_s),
        texts.suffix);

    auto* dialog = new QFileDialog(parent, texts.title, QDir(folder).filePath(name), texts.filter);
    dialog->setObjectName(u"saveMonthDialog"_s);
    dialog->setAccessibleName(texts.title);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    // Added when the user types a name without an extension.
    dialog->setDefaultSuffix(texts.suffix);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The month is copied, but prefs is held by reference and must outlive the dialog. The parent
    // is the connection's context, so it must not be null, and its destruction ends the
    // connection. Cancelling emits no fileSelected: nothing is written and the stored folder
    // stays.
    QObject::connect(
        dialog, &QFileDialog::fileSelected, parent,
        [parent, month, format, &prefs](const QString& path) {
            // Stored before the write, so the folder is remembered even when writing there fails.
            prefs.setValue(QLatin1StringView(exportFolderKey), QFileInfo(path).absolutePath());
            // A returned text is the reason for a failure; an empty optional means the file was
            // written.
            if (const std::optional<QString> why = sheet::writeMonthFile(month, format, path)) {
                warnNotWritten(parent, path, *why);
            }
        });
    dialog->open();
    return dialog;
}
