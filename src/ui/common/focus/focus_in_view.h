// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QScrollArea;

// Scrolls the area so that a control inside it that takes the keyboard focus can be seen, also
// when Tab brings the focus in from outside the area. A click leaves the scrolling alone.
void keepFocusInView(QScrollArea* area);
