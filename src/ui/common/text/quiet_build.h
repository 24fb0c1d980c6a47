// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// Holds back, while it lives, the accessibility events that describe each new part of a panel
// built and shown in one go: names, descriptions, texts, values, selections and showing. Such a
// panel sends readers hundreds of them at once, and a reader works through them one by one:
// Orca 43, past 50 waiting events, speaks the focused control seconds late, and not at all the
// stops the user tabbed past meanwhile. The parts are read when the user reaches them; focus,
// creation and removal still go out. The parts a layout shows a moment later are covered too:
// the hold ends once the events already waiting have run.
class QuietAccessibleBuild {
public:
    QuietAccessibleBuild();
    ~QuietAccessibleBuild();
    Q_DISABLE_COPY_MOVE(QuietAccessibleBuild)
};
