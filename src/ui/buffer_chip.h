#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class InlineEditCell;

// The buffer and its status under the net balance: an editable amount followed by
// " BUFFER: OK (+$x)" or " BUFFER: LOW (-$x)", on a tint of the status colour.
class BufferChip : public QWidget {
    Q_OBJECT

public:
    BufferChip(std::function<void(qint64 cents)> onSave, QWidget* parent = nullptr);

    void setAmounts(qint64 bufferCents, qint64 netBalanceCents);
    bool isOk() const { return _ok; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void(qint64)> _onSave;
    InlineEditCell* _amount = nullptr;
    QLabel* _status = nullptr;
    bool _ok = true;
};
