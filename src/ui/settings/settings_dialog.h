#pragma once

#include <QWidget>
#include <functional>

#include "database/month_data.h"

// Opens the settings dialog for the shown month without waiting for it; `onDataChanged` runs
// when it is closed with its close button.
void showSettingsModal(QWidget* context, const MonthData& data,
                       std::function<void()> onDataChanged);
