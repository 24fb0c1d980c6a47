// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a budget file of household months ending with this calendar month, the one the program
// opens on, for the start measurements.
// Usage: seed_household_months FILE MONTHS

#include <QCoreApplication>
#include <QDate>
#include <cstdio>

#include "database/app_database.h"
#include "household_month.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int count = argc == 3 ? QByteArray(argv[2]).toInt() : 0;
    if (count < 1) {
        std::fputs("usage: seed_household_months FILE MONTHS\n", stderr);
        return 2;
    }
    AppDatabase db(QString::fromLocal8Bit(argv[1]));
    const QDate today = QDate::currentDate();
    const QDate last(today.year(), today.month(), 1);
    db.transaction([count, last](SQLite::Database& file) {
          std::optional<qint64> previous;
          for (int back = count - 1; back >= 0; --back) {
              previous = writeHouseholdMonth(file, last.addMonths(-back), previous);
          }
      }).waitForFinished();
    return 0;
}
