// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class InlineEditCell;

// The buffer and its status under the net balance: an editable amount followed by
// " BUFFER: OK (+$x)" or " BUFFER: LOW (-$x)", on a tint of the status colour. A new amount is
// saved for the month the amount cell was opened on.
class BufferChip : public QWidget {
    Q_OBJECT

public:
    using SaveAction = std::function<void(qint64 monthPlanId, qint64 cents)>;

    explicit BufferChip(SaveAction onSave, QWidget* parent = nullptr);

    void setAmounts(qint64 monthPlanId, qint64 bufferCents, qint64 netBalanceCents);
    bool isOk() const { return _ok; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SaveAction _onSave;
    InlineEditCell* _amount = nullptr;
    QLabel* _status = nullptr;
    bool _ok = true;
};
