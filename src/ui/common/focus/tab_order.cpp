// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/focus/tab_order.h"

#include <QApplication>
#include <QLayout>
#include <QScrollArea>
#include <QWidget>

#include "ui/common/focus/hover_builder.h"

namespace {

void appendLayout(const QLayout* layout, QList<QWidget*>& below) {
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (QWidget* widget = item->widget(); widget != nullptr && !widget->isWindow()) {
            below.append(widget);
        } else if (const QLayout* inner = item->layout()) {
            appendLayout(inner, below);
        }
    }
}

// The widgets one step below `widget` in reading order: those of its layout, the content of a
// scroll area, or the children a control places itself.
QList<QWidget*> readingChildren(const QWidget* widget) {
    QList<QWidget*> below;
    if (const QLayout* layout = widget->layout()) {
        appendLayout(layout, below);
    } else if (const auto* scroll = qobject_cast<const QScrollArea*>(widget)) {
        if (scroll->widget() != nullptr) {
            below.append(scroll->widget());
        }
    } else {
        for (QObject* child : widget->children()) {
            if (child->isWidgetType() && !static_cast<QWidget*>(child)->isWindow()) {
                below.append(static_cast<QWidget*>(child));
            }
        }
    }
    return below;
}

// The widget whose reading children may hold `widget`: its parent, or the scroll area whose
// content it is.
QWidget* readingParent(const QWidget* widget) {
    QWidget* parent = widget->parentWidget();
    if (parent == nullptr) {
        return nullptr;
    }
    if (auto* scroll = qobject_cast<QScrollArea*>(parent->parentWidget());
        scroll != nullptr && scroll->widget() == widget) {
        return scroll;
    }
    return parent;
}

void collect(QWidget* widget, QList<QWidget*>& stops) {
    if (widget->focusPolicy() & Qt::TabFocus) {
        stops.append(widget);
    }
    for (QWidget* child : readingChildren(widget)) {
        collect(child, stops);
    }
}

// A place in the reading order under a root, moved one widget at a time, round from the last
// widget to the root. Only the levels on the way to the place are looked at, so that a step
// costs the depth of the screen, not its length. The inside of a hidden widget is passed over:
// nothing there can take the focus.
class ReadingWalk {
public:
    explicit ReadingWalk(QWidget* root) : _root(root) {}

    QWidget* current() const {
        return _path.isEmpty() ? _root : _path.last().siblings[_path.last().index];
    }

    // Goes to `target`; false, staying at the root, when it is not under the root in reading
    // order.
    bool place(const QWidget* target) {
        QList<Level> reversed;
        for (const QWidget* widget = target; widget != _root;) {
            QWidget* parent = widget != nullptr ? readingParent(widget) : nullptr;
            if (parent == nullptr) {
                return false;
            }
            QList<QWidget*> siblings = readingChildren(parent);
            const qsizetype index = siblings.indexOf(widget);
            if (index < 0) {
                return false;
            }
            reversed.append({std::move(siblings), index});
            widget = parent;
        }
        _path = QList<Level>(reversed.rbegin(), reversed.rend());
        return true;
    }

    void forward() {
        if (QWidget* widget = current(); widget->isVisible()) {
            if (QList<QWidget*> below = readingChildren(widget); !below.isEmpty()) {
                _path.append({std::move(below), 0});
                return;
            }
        }
        while (!_path.isEmpty()) {
            Level& level = _path.last();
            if (++level.index < level.siblings.size()) {
                return;
            }
            _path.removeLast();
        }
    }

    void backward() {
        if (_path.isEmpty()) {
            _toLastBelow();
            return;
        }
        if (Level& level = _path.last(); level.index > 0) {
            --level.index;
            _toLastBelow();
        } else {
            _path.removeLast();
        }
    }

private:
    struct Level {
        QList<QWidget*> siblings;
        qsizetype index;
    };

    void _toLastBelow() {
        for (QWidget* widget = current(); widget->isVisible();) {
            QList<QWidget*> below = readingChildren(widget);
            if (below.isEmpty()) {
                return;
            }
            const qsizetype last = below.size() - 1;
            widget = below[last];
            _path.append({std::move(below), last});
        }
    }

    QWidget* _root;
    QList<Level> _path;
};

}  // namespace

bool revealForTabFocus(QWidget* widget) {
    if (!widget->isEnabled() || !(widget->focusPolicy() & Qt::TabFocus)) {
        return false;
    }
    return widget->isVisible() || HoverBuilder::revealForFocus(widget);
}

QList<QWidget*> tabStopsInReadingOrder(QWidget* root) {
    QList<QWidget*> stops;
    collect(root, stops);
    return stops;
}

bool focusNextInReadingOrder(QWidget* root, bool next) {
    ReadingWalk walk(root);
    const QWidget* focused = QApplication::focusWidget();
    const bool fromStop =
        focused != nullptr && (focused->focusPolicy() & Qt::TabFocus) && walk.place(focused);
    const auto step = [&] { next ? walk.forward() : walk.backward(); };
    // From no stop, Tab starts at the root and Shift+Tab at the last widget, each included.
    if (fromStop) {
        step();
    } else if (!next) {
        walk.backward();
    }
    // Round once: back at the first widget looked at, or, when that lies in a hidden part the
    // walk passes over, at the root a second time.
    const QWidget* first = walk.current();
    int rootPasses = 0;
    for (;;) {
        QWidget* candidate = walk.current();
        if (candidate == root && ++rootPasses > 2) {
            return false;
        }
        if (candidate != focused && revealForTabFocus(candidate)) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
        step();
        if (walk.current() == first) {
            return false;
        }
    }
}
