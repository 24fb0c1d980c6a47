// SPDX-License-Identifier: GPL-3.0-or-later
// A screen reader names the control of the last focus event it gets, and each focus change is
// one such event. Walking the whole window with Tab and with Shift+Tab, through areas whose
// controls show only while they are active, each press moves the focus once, straight onto the
// control: no area takes it on the way (its event would come last and name the area). Readers'
// own view of this is checked over the accessibility bus (tests/bus/controls_bus.py); here the
// offscreen platform has no accessibility to send events to.

#include <QApplication>

#include "keyboard_support.h"

using namespace Qt::StringLiterals;

namespace {

using FocusEventsTest = KeyboardTest;

TEST_F(FocusEventsTest, EachPressMovesTheFocusOnceStraightOntoTheControl) {
    seedMonth();
    start();
    QList<QWidget*> moves;
    const auto connection = QObject::connect(
        qApp, &QApplication::focusChanged, [&moves](QWidget*, QWidget* now) { moves.append(now); });
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } walks[] = {
        {"Tab", Qt::Key_Tab, Qt::NoModifier},
        {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier},
    };
    for (const auto& walk : walks) {
        SCOPED_TRACE(walk.name);
        QList<QWidget*> seen;
        for (int presses = 0; presses < 300; ++presses) {
            moves.clear();
            press(walk.key, walk.modifiers);
            QWidget* now = focused();
            ASSERT_NE(now, nullptr);
            const std::string name = now->accessibleName().toStdString();
            QStringList movedTo;
            for (QWidget* widget : std::as_const(moves)) {
                movedTo.append(widget != nullptr ? widget->accessibleName() : u"nothing"_s);
            }
            EXPECT_EQ(moves, QList<QWidget*>{now})
                << "focus on " << name << ", moved to: " << movedTo.join(u", "_s).toStdString();
            if (seen.contains(now)) {
                break;
            }
            seen.append(now);
        }
        // The walk went round the whole window, through the controls that show on the way.
        QStringList reached;
        for (QWidget* widget : std::as_const(seen)) {
            reached.append(widget->accessibleName());
        }
        for (const QString& control : {u"Remove pay period 1"_s, u"Add important event"_s,
                                       u"Add misc item"_s, u"Note, Books"_s}) {
            EXPECT_TRUE(reached.contains(control)) << control.toStdString();
        }
    }
    QObject::disconnect(connection);
}

}  // namespace
