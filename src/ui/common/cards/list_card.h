// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <functional>

class AddRowButton;
class CardHeader;
class QBoxLayout;
class QLabel;

// The frame of a card that lists rows: the header strip, a line shown while there are no rows,
// the rows, and an add control shown while the card is active (the pointer is over it or focus
// is inside it), a blank strip otherwise.
class ListCard : public QWidget {
    Q_OBJECT

public:
    ListCard(const QString& caption, const QString& emptyText, const QString& addLabel,
             std::function<void()> onAdd, QWidget* parent = nullptr);

protected:
    CardHeader* header() const { return _header; }
    // Holds the rows and nothing else.
    QBoxLayout* rowsLayout() const { return _rowsLayout; }
    void setEmpty(bool empty);

private:
    CardHeader* _header = nullptr;
    QLabel* _empty = nullptr;
    QBoxLayout* _rowsLayout = nullptr;
    AddRowButton* _add = nullptr;
};
