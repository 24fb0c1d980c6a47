// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <chrono>

// Words a screen reader speaks without the focus moving. Readers speak an object with the
// Notification role when it shows; an alert only when it takes the focus, and a new name or text
// of an object without the focus not at all.

// Call in the widget's constructor: Qt keeps the accessible interface it makes first.
void giveNoticeRole(QWidget* widget);
// Shows the widget with its new words; readers speak them also when it was shown already.
void showNotice(QWidget* widget);

// Says the words through the spoken notice of `from`'s window (made on first use): what a change
// did, what an edit moved, which month is shown.
void sayInWindow(QWidget* from, const QString& words);

// Says the new word of a control that cycles through words (a bill's status, its priority), when
// the user has it in hand: readers take a toggle's new word from no other event ("Status, Rent:
// outside").
void sayNewWordOfFocused(QWidget* control, const QString& before, const QString& after);

// A notice of no look of its own, for words only a screen reader needs. It takes neither the
// focus nor a click. It speaks a moment after it is asked: a reload sends readers a burst of
// changed figures, during which a reader drops what does not concern the focus (Orca does past
// 50 waiting events), and the words said in that moment are spoken as one ("Undid: …. Net
// balance $1,927.50; …"), none cutting another short.
class SpokenNotice : public QWidget {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds delay{500};

    explicit SpokenNotice(QWidget* parent);

    void say(const QString& words);
    // The words said last.
    QString words() const { return accessibleName(); }

Q_SIGNALS:
    void spoken(const QString& words);

private:
    void _speak();

    QStringList _waiting;
    QTimer _timer;
};
