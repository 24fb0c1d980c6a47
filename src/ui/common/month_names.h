#pragma once

#include <QString>

// English month names by month number (1 = January); empty outside 1 to 12.
QString fullMonthName(qint64 month);
QString shortMonthName(qint64 month);
