// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dashboard/month_choice.h"

#include "database/database_error.h"
#include "engine/month_start.h"
#include "ui/common/when_done.h"
#include "ui/top_bar/month_navigation.h"

using namespace Qt::StringLiterals;

namespace {

const QString selectedMonthKey = u"selectedMonthId"_s;

}  // namespace

MonthChoice::MonthChoice(AppDatabase& db, MonthDao& monthDao, QSettings& prefs, Screen screen,
                         QObject* parent)
    : QObject(parent), _db(db), _monthDao(monthDao), _prefs(prefs), _screen(std::move(screen)) {}

void MonthChoice::start() {
    // A start of its own: what an earlier one (or one before the file was replaced) finds
    // later is no longer the choice.
    _start(++_choiceCount, std::nullopt);
}

std::optional<qint64> MonthChoice::rememberedMonth() const {
    const QVariant saved = _prefs.value(selectedMonthKey);
    bool ok = false;
    const qint64 savedId = saved.toLongLong(&ok);
    if (!saved.isValid() || !ok) {
        return std::nullopt;
    }
    return savedId;
}

void MonthChoice::_start(quint64 choice, std::optional<qint64> replacing) {
    const std::optional<qint64> remembered = rememberedMonth();
    if (!remembered) {
        _useTodaysMonth(choice, replacing);
        return;
    }
    const qint64 savedId = *remembered;
    // The load proves that the saved month still exists, and its data are the first shown; a
    // file another program holds says nothing about that.
    whenDone(
        _monthDao.loadMonthData(savedId), this,
        [this, savedId, choice, replacing](const MonthData& data) {
            if (_mayChoose(choice, replacing)) {
                _screen.show(savedId, data);
            }
        },
        [this, choice, replacing](const std::exception& error) {
            const FailureCause cause = failureCause(error);
            if (cause == FailureCause::replaced) {
                return;  // the file opened in its place starts the choice again
            }
            if (cause == FailureCause::locked) {
                _screen.showFailure(error);
            } else if (_mayChoose(choice, replacing)) {
                _useTodaysMonth(choice, replacing);
            }
        });
}

void MonthChoice::_useTodaysMonth(quint64 choice, std::optional<qint64> replacing) {
    whenDone(
        _monthDao.getOrCreateCurrentMonth(), this,
        [this, choice, replacing](const MonthPlan& plan) {
            if (_mayChoose(choice, replacing)) {
                _screen.show(plan.id, std::nullopt);
                _remember(plan.id);
            }
        },
        [this](const std::exception& error) { _screen.showFailure(error); });
}

bool MonthChoice::_mayChoose(quint64 choice, std::optional<qint64> replacing) const {
    return choice == _choiceCount || (replacing && _screen.shownMonth() == replacing);
}

void MonthChoice::switchTo(qint64 monthPlanId) {
    ++_choiceCount;
    _screen.show(monthPlanId, std::nullopt);
    _remember(monthPlanId);
}

void MonthChoice::cloneAfter(const MonthListEntry& source, const CloneOptions& options) {
    const quint64 choice = ++_choiceCount;
    const CalendarMonth next = monthAfter(source);
    // A failed step leaves the month on screen, which still exists, and reloads it.
    const auto stay = [this] { _screen.refresh(); };
    const auto cloneUnlessItExists = [this, source, next, choice, stay,
                                      options](const std::optional<MonthPlan>& existing) {
        if (existing) {
            if (choice == _choiceCount) {
                _screen.show(existing->id, std::nullopt);
            }
            return;
        }
        whenDone(
            cloneMonth(_db, source.id, next.month, next.year, engine::monthStartWith(options)),
            this,
            [this, choice](qint64 newId) {
                if (choice == _choiceCount) {
                    _screen.show(newId, std::nullopt);
                    _remember(newId);
                }
            },
            stay);
    };
    whenDone(_monthDao.getMonth(next.year, next.month), this, cloneUnlessItExists, stay);
}

void MonthChoice::remove(qint64 monthPlanId, const QList<MonthListEntry>& months) {
    const quint64 choice = ++_choiceCount;
    const std::optional<qint64> next = monthToShowAfterDeleting(months, monthPlanId);
    if (months.size() == 1 && months.first().id == monthPlanId) {
        // A fresh month of today takes the only month's place in the same change, so that the
        // delete's one undo brings the month back; nothing is made that the history misses.
        whenDone(
            _monthDao.replaceOnlyMonth(monthPlanId), this,
            [this, monthPlanId, choice] {
                if (_mayChoose(choice, monthPlanId)) {
                    _screen.show(monthPlanId, std::nullopt);
                }
            },
            [this] { _screen.refresh(); });
        return;
    }
    // A failed delete leaves the month whole (one transaction): the screen stays where it is
    // and shows again what the file holds.
    whenDone(
        _monthDao.deleteMonth(monthPlanId), this,
        [this, monthPlanId, next, choice] { _leaveDeletedMonth(monthPlanId, next, choice); },
        [this] { _screen.refresh(); });
}

void MonthChoice::leave(qint64 monthPlanId, const QList<MonthListEntry>& months) {
    const quint64 choice = ++_choiceCount;
    _leaveDeletedMonth(monthPlanId, monthToShowAfterDeleting(months, monthPlanId), choice);
}

void MonthChoice::_leaveDeletedMonth(qint64 deletedId, std::optional<qint64> next, quint64 choice) {
    if (!_mayChoose(choice, deletedId)) {
        return;  // the user is on another month, which still exists
    }
    if (next && *next != deletedId) {
        _screen.show(*next, std::nullopt);
    } else {
        _start(choice, deletedId);
    }
}

void MonthChoice::_remember(qint64 monthPlanId) {
    _prefs.setValue(selectedMonthKey, monthPlanId);
}
