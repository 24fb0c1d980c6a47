// The dashboard's choice of the month to show, at start and by the month operations of the
// top bar. An operation that finishes late changes the month shown only if the user has chosen
// no other month since it began, or if the month shown is the one it replaces.

#include <QSettings>

#include "database/database_error.h"
#include "engine/month_cloner.h"
#include "ui/dashboard_screen.h"
#include "ui/month_navigation.h"
#include "ui/widgets/when_done.h"

using namespace Qt::StringLiterals;

namespace {

const QString selectedMonthKey = u"selectedMonthId"_s;

}  // namespace

void DashboardScreen::_initCurrentMonth(quint64 choice, std::optional<qint64> replacing) {
    const QVariant saved = _prefs.value(selectedMonthKey);
    bool ok = false;
    const qint64 savedId = saved.toLongLong(&ok);
    if (!saved.isValid() || !ok) {
        _useTodaysMonth(choice, replacing);
        return;
    }
    // The load proves that the saved month still exists, and its data are the first shown; a
    // file another program holds says nothing about that.
    whenDone(
        _monthDao.loadMonthData(savedId), this,
        [this, savedId, choice, replacing](const MonthData& data) {
            if (_mayChoose(choice, replacing)) {
                _showMonth(savedId, data);
            }
        },
        [this, choice, replacing](const std::exception& error) {
            if (failureCause(error) == FailureCause::locked) {
                _showFailure(error);
            } else if (_mayChoose(choice, replacing)) {
                _useTodaysMonth(choice, replacing);
            }
        });
}

void DashboardScreen::_useTodaysMonth(quint64 choice, std::optional<qint64> replacing) {
    whenDone(
        _monthDao.getOrCreateCurrentMonth(), this,
        [this, choice, replacing](const MonthPlan& plan) {
            if (_mayChoose(choice, replacing)) {
                _showMonth(plan.id);
                _saveSelectedMonth(plan.id);
            }
        },
        [this](const std::exception& error) { _showFailure(error); });
}

bool DashboardScreen::_mayChoose(quint64 choice, std::optional<qint64> replacing) const {
    return choice == _choiceCount || _currentMonthId == replacing;
}

void DashboardScreen::switchMonth(qint64 monthPlanId) {
    ++_choiceCount;
    _showMonth(monthPlanId);
    _saveSelectedMonth(monthPlanId);
}

void DashboardScreen::cloneToNextMonth(const MonthListEntry& source) {
    const quint64 choice = ++_choiceCount;
    const CalendarMonth next = monthAfter(source);
    // A failed step leaves the month on screen, which still exists, and reloads it.
    const auto stay = [this] { refresh(); };
    const auto cloneUnlessItExists = [this, source, next, choice,
                                      stay](const std::optional<MonthPlan>& existing) {
        if (existing) {
            if (choice == _choiceCount) {
                _showMonth(existing->id);
            }
            return;
        }
        whenDone(
            cloneMonth(_db, source.id, next.month, next.year), this,
            [this, choice](qint64 newId) {
                if (choice == _choiceCount) {
                    _showMonth(newId);
                    _saveSelectedMonth(newId);
                }
            },
            stay);
    };
    whenDone(_monthDao.getMonth(next.year, next.month), this, cloneUnlessItExists, stay);
}

void DashboardScreen::deleteMonth(qint64 monthPlanId) {
    const quint64 choice = ++_choiceCount;
    const std::optional<qint64> next = monthToShowAfterDeleting(_months, monthPlanId);
    // A failed delete leaves the month whole (one transaction): the screen stays where it is
    // and shows again what the file holds.
    whenDone(
        _monthDao.deleteMonth(monthPlanId), this,
        [this, monthPlanId, next, choice] { _leaveDeletedMonth(monthPlanId, next, choice); },
        [this] { refresh(); });
}

void DashboardScreen::_leaveDeletedMonth(qint64 deletedId, std::optional<qint64> next,
                                         quint64 choice) {
    if (!_mayChoose(choice, deletedId)) {
        return;  // the user is on another month, which still exists
    }
    if (next && *next != deletedId) {
        _showMonth(*next);
    } else {
        _initCurrentMonth(choice, deletedId);
    }
}

void DashboardScreen::_saveSelectedMonth(qint64 monthPlanId) {
    _prefs.setValue(selectedMonthKey, monthPlanId);
}
