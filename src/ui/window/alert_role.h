// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// The strips across the top of the window that say what went wrong or what a change did are
// alerts for screen readers: they have the AlertMessage role, and each new text is announced.

// Call in the strip's constructor: Qt keeps the accessible interface it makes first.
void giveAlertRole(QWidget* strip);
// Tells screen readers that the strip has a new message to read out.
void announceAlert(QWidget* strip);
