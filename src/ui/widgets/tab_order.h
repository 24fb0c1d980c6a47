#pragma once

class QWidget;

// Puts the Tab stops under `root` in reading order: the order of the layouts, depth first, the
// content of scroll areas included. Parts make their rows as the data arrives, which would
// otherwise leave Tab to follow the order the widgets were made in. Controls hidden for now keep
// their place for when they show.
void orderTabStops(QWidget* root);
