// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>
#include <QList>
#include <functional>
#include <optional>

#include "ui/common/focus/focus_ring.h"

// The drop-down lists of a rule row: no frame and no underline, the chosen item in textPrimary
// with an optional italic dim note after it, or a dim hint when nothing is chosen. Disabled
// items are drawn faint and cannot be chosen. Only a choice by the user reaches `onChosen`.
class RuleDropdown : public QComboBox {
    Q_OBJECT

public:
    struct Item {
        qint64 value = 0;
        QString label;
        QString note;  // empty: none
        bool enabled = true;

        bool operator==(const Item&) const = default;
    };

    explicit RuleDropdown(std::function<void(qint64 value)> onChosen, QWidget* parent = nullptr);

    // Replaces the items only when they differ, so an open list is left alone otherwise.
    void setItems(const QList<Item>& items);
    const QList<Item>& items() const { return _items; }
    // The item with that value, or the hint when none has it.
    void setSelectedValue(std::optional<qint64> value);
    std::optional<qint64> selectedValue() const;
    bool isItemEnabled(qint64 value) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool showsFocusRing() const { return _focusRing.isShown(*this); }

protected:
    void paintEvent(QPaintEvent* event) override;
    // Keys on the closed list only open it (Space, Enter, F4, Alt+Down); the others belong to
    // the dialog: arrows, pages, Home, End and letters never choose an entry.
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // The wheel scrolls the dialog: turning it over a list must never rewrite a rule.
    void wheelEvent(QWheelEvent* event) override;

private:
    std::function<void(qint64)> _onChosen;
    QList<Item> _items;
    // The choice screen readers were last told of.
    QString _announcedText;
    FocusRing _focusRing;
};
