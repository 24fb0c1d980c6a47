// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QSettings>
#include <exception>
#include <functional>
#include <optional>

#include "database/app_database.h"
#include "database/month_dao.h"
#include "database/month_list_entry.h"
#include "engine/month_start.h"

// The dashboard's choice of the month to show, at start and by the month operations of the
// top bar. It decides which month; the screen it serves shows it. An operation that finishes
// late changes the month shown only if the user has chosen no other month since it began, or
// if the month shown is the one it replaces.
class MonthChoice : public QObject {
public:
    // What the choice asks of the screen it serves.
    struct Screen {
        // The month shown now, if any.
        std::function<std::optional<qint64>()> shownMonth;
        // Shows a month: with data just loaded for it, or by loading them.
        std::function<void(qint64 monthPlanId, std::optional<MonthData> loaded)> show;
        // Shows again what the file holds for the month on screen.
        std::function<void()> refresh;
        std::function<void(const std::exception& error)> showFailure;
    };

    MonthChoice(AppDatabase& db, MonthDao& monthDao, QSettings& prefs, Screen screen,
                QObject* parent);

    // The month remembered under "selectedMonthId" when it still exists, else today's.
    void start();
    // The month remembered, which start() tries first.
    std::optional<qint64> rememberedMonth() const;
    void switchTo(qint64 monthPlanId);
    // Starts the month after `source`, or only switches to it when it exists.
    void cloneAfter(const MonthListEntry& source, const CloneOptions& options = {});
    // Deletes a month and falls back to the month before it in `months`.
    void remove(qint64 monthPlanId, const QList<MonthListEntry>& months);
    // The month on screen went away without a delete from here (an undo): falls back as a
    // delete does.
    void leave(qint64 monthPlanId, const QList<MonthListEntry>& months);

private:
    // `choice` is the user's choice count when the operation began; `replacing` the month it
    // moves away from, if any.
    void _start(quint64 choice, std::optional<qint64> replacing);
    void _useTodaysMonth(quint64 choice, std::optional<qint64> replacing);
    bool _mayChoose(quint64 choice, std::optional<qint64> replacing) const;
    void _leaveDeletedMonth(qint64 deletedId, std::optional<qint64> next, quint64 choice);
    void _remember(qint64 monthPlanId);

    AppDatabase& _db;
    MonthDao& _monthDao;
    QSettings& _prefs;
    Screen _screen;
    // Counts the user's choices of a month, so that an operation finishing late can tell that
    // the user has moved on.
    quint64 _choiceCount = 0;
};
