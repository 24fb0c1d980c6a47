// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <functional>

#include "engine/rule_solver.h"
#include "ui/settings/settings_card.h"

class InlineEditCell;
class QLabel;

// "SAFETY BUFFER": the month's buffer as an amount cell. Saving hands the typed cents on.
class BufferSection : public SettingsCard {
    Q_OBJECT

public:
    explicit BufferSection(std::function<void(qint64 cents)> onSave, QWidget* parent = nullptr);

    void setBufferCents(qint64 cents);
    InlineEditCell* cell() const { return _cell; }

private:
    InlineEditCell* _cell = nullptr;
};

// "MATH SOURCE BALANCES": the four sources the payment rules draw on, red when negative.
class MathSourcesSection : public SettingsCard {
    Q_OBJECT

public:
    explicit MathSourcesSection(QWidget* parent = nullptr);

    void setValues(const engine::MathSourceValues& values);
    QLabel* valueLabel(engine::MathSource source) const;

private:
    std::array<QLabel*, 4> _values{};
};
