// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessible>
#include <QFont>
#include <QRect>
#include <QString>

class QWidget;

// The text interface through which screen readers read what a control shows: its figure or its
// words. Qt's AT-SPI bridge sends a control's text only through this interface, so a control
// that shows something implements it, under a name that says what it is ("Balance, Groceries").
// Read-only here: the caret stays at the start and nothing is selected.
class ShownTextInterface : public QAccessibleTextInterface {
public:
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override { return int(shownText().size()); }
    // Where each character is drawn, on the screen: a reader's review mode places the words by
    // these boxes.
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

protected:
    // Where the control draws its text: in `box` of `widget`, in `font`, aligned so.
    struct TextBox {
        const QWidget* widget = nullptr;
        QRect box;
        QFont font;
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    };

    // The whole text the control shows, also where its display cuts it short.
    virtual QString shownText() const = 0;
    virtual TextBox textBox() const = 0;
};

// Tells screen readers that what `object` shows changed from `before` to `after`.
void announceShownText(QObject* object, const QString& before, const QString& after);

// Sets the words of a tag, chip or icon's tooltip and the same words as its accessible
// description, touching neither when they stay the same.
void explain(class QWidget* widget, const QString& words);
