// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>
#include <optional>

// A row's running balance, right-aligned in the amount font and red below zero, heard by screen
// readers as a figure under its accessible name ("Balance, Groceries"). One charge edited near
// the top of a large month moves the balance of every row below it, so a new balance asks for no
// layout (the cell has a fixed size), and a figure scrolled out of the ledger's view only keeps
// its text: Qt paints it whole as it comes into view.
class BalanceFigure : public QWidget {
    Q_OBJECT

public:
    explicit BalanceFigure(QWidget* parent = nullptr);

    void setCents(qint64 cents);
    // The figure's text, formatted when first asked for: most figures a reload moves are never
    // drawn or read before the next one moves them again.
    const QString& text() const;
    Qt::Alignment alignment() const { return Qt::AlignRight | Qt::AlignVCenter; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Whether any part of the figure lies within its window, inside every parent's bounds (the
    // ledger's scroll area among them).
    bool _isInView() const;

    std::optional<qint64> _cents;
    // The text of _cents, once asked for.
    mutable std::optional<QString> _text;
};
