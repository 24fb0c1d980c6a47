// SPDX-License-Identifier: GPL-3.0-or-later
// The cell's editing: opening the editor by a click or from the keyboard, saving, cancelling,
// and where the focus goes when an edit ends. The display and the configuration are in
// inline_edit_cell.cpp.

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>

#include "ui/common/cells/inline_edit_cell.h"
#include "ui/common/text/shown_text.h"

using namespace Qt::StringLiterals;

namespace {

// Ctrl+Y where the platform's redo is Ctrl+Shift+Z only: the window would take it for its own
// redo, but in an open editor it redoes the typing, as the platform's key does.
bool isOtherRedoKey(const QKeyEvent& key) {
    return key.keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_Y) &&
           !key.matches(QKeySequence::Redo);
}

bool isEnterKey(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool opensEditor(const QKeyEvent& key) {
    return (isEnterKey(key.key()) || key.key() == Qt::Key_F2) && !key.isAutoRepeat() &&
           (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

}  // namespace

void InlineEditCell::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    if (_editing) {
        // The outline around a refused editor: a click there resumes the edit.
        _editor->setFocus(Qt::MouseFocusReason);
    } else {
        _startEditing(false);
    }
}

void InlineEditCell::keyPressEvent(QKeyEvent* event) {
    if (!_editing && opensEditor(*event)) {
        event->accept();
        _startEditing(true);
        return;
    }
    QWidget::keyPressEvent(event);
}

bool InlineEditCell::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _editor) {
        switch (event->type()) {
            case QEvent::ShortcutOverride: {
                // Keep window shortcuts (a dialog's Escape, a default button) away from keys
                // the editor answers itself.
                const auto* key = static_cast<QKeyEvent*>(event);
                if (_editing && (key->key() == Qt::Key_Escape || isEnterKey(key->key()) ||
                                 isOtherRedoKey(*key))) {
                    event->accept();
                    return true;
                }
                break;
            }
            case QEvent::KeyPress: {
                const auto* key = static_cast<QKeyEvent*>(event);
                if (_editing && isOtherRedoKey(*key)) {
                    _editor->redo();
                    return true;
                }
                if (key->key() == Qt::Key_Escape && !key->isAutoRepeat() && _editing) {
                    _endByKey([this] { _cancel(); });
                    return true;
                }
                if (isEnterKey(key->key()) && _editing) {
                    _endByKey([this] { _save(); });
                    return true;
                }
                break;
            }
            case QEvent::FocusIn:
                update();
                break;
            case QEvent::FocusOut: {
                update();
                // The editor's own context menu keeps focus in the editor; every other loss,
                // the window going to the background included, saves.
                const auto reason = static_cast<QFocusEvent*>(event)->reason();
                if (_editing && reason != Qt::PopupFocusReason) {
                    _save();
                }
                break;
            }
            default:
                break;
        }
        return false;
    }

    // While editing, a press anywhere else in this window ends the edit, even on something that
    // takes no focus (a background, a label): that is a focus loss like any other.
    if (_editing && (event->type() == QEvent::MouseButtonPress ||
                     event->type() == QEvent::MouseButtonDblClick)) {
        const auto* target = qobject_cast<QWidget*>(watched);
        if (target != nullptr && _editor->hasFocus() && target->window() == window() &&
            !_isOwnWidget(target)) {
            _editor->clearFocus();
        }
    }
    return false;
}

void InlineEditCell::enterText(const QString& text) {
    if (!_editing) {
        _startEditing(false);
    }
    _editor->setText(text);
    _save();
}

void InlineEditCell::_setRefusal(const std::optional<QString>& why) {
    _hasError = why.has_value();
    // The editor is what has the focus while the refusal shows.
    explain(this, why.value_or(_explanation));
    if (_editor != nullptr) {
        explain(_editor, why.value_or(QString()));
    }
    if (why) {
        if (_refusalLine == nullptr || _refusalLine->parentWidget() != window()) {
            delete _refusalLine;
            _refusalLine = new RefusalLine(this);
        }
        _refusalLine->showReason(*why);
    } else if (_refusalLine != nullptr) {
        _refusalLine->hide();
    }
}

void InlineEditCell::setExplanation(const QString& words) {
    _explanation = words;
    if (!_hasError) {
        explain(this, words);
    }
}

void InlineEditCell::_startEditing(bool byKeyboard) {
    _setRefusal(std::nullopt);
    _openEditor();
    _openedByKeyboard = byKeyboard;
}

void InlineEditCell::_endByKey(const std::function<void()>& end) {
    _endingByKey = true;
    end();
    _endingByKey = false;
}

void InlineEditCell::_openEditor() {
    if (_editor == nullptr) {
        // Made on the first opening: most cells of a month are never edited, and an editor
        // held by each of them costs memory for nothing.
        _editor = new QLineEdit(this);
        _editor->setObjectName(u"inlineEditor"_s);
        _editor->setFrame(false);
        _editor->setTextMargins(2, 0, 2, 0);
        _editor->hide();
        _editor->installEventFilter(this);
        // Where an editor built with the cell would stand: Tab from it goes on from the cell.
        QWidget::setTabOrder(this, _editor);
        _applyStyle();
    }
    _editor->setText(_config.editText);
    _editor->selectAll();
    _saveOpenedWith = _config.onSave;
    _openedByKeyboard = false;
    _setEditing(true);
    _requestEditorFocus();
}

void InlineEditCell::finishEditing() {
    _save();
}

void InlineEditCell::_save() {
    if (!_editing) {
        return;
    }
    const QString text = _editor->text().trimmed();
    if (const std::optional<QString> why =
            _config.validator ? _config.validator(text) : std::nullopt) {
        _setRefusal(why);
        update();
        return;
    }
    _setRefusal(std::nullopt);
    _leaveEditor();
    // The action the edit was opened with: a configuration handed over since then (the screen
    // moved on to other data) does not redirect the text. Taken out first, as the callback may
    // hand this cell a new configuration.
    const SaveCallback onSave = std::exchange(_saveOpenedWith, {});
    if (onSave) {
        onSave(text);
    }
}

void InlineEditCell::_cancel() {
    if (!_editing) {
        return;
    }
    _setRefusal(std::nullopt);
    _leaveEditor();
}

void InlineEditCell::_leaveEditor() {
    _editing = false;
    if (_endingByKey && isVisible()) {
        // The user stays on the cell; one the keyboard opened keeps its ring.
        setFocus(Qt::OtherFocusReason);
        if (_openedByKeyboard) {
            _focusRing.keepShown();
        }
    } else {
        // Focus goes nowhere rather than to the next widget in the tab chain, which is what
        // hiding a focused widget would do; the focus loss that follows finds the cell no
        // longer editing.
        _editor->clearFocus();
    }
    _openedByKeyboard = false;
    _setEditing(false);
}

void InlineEditCell::_setEditing(bool editing) {
    _editing = editing;
    if (editing) {
        _editor->setAccessibleName(accessibleName());
        _layoutEditor();
        _editor->show();
        qApp->installEventFilter(this);
        unsetCursor();
        // Shift+Tab from the editor goes on to the control before the cell, not to its display.
        setFocusPolicy(Qt::ClickFocus);
    } else {
        _focusPending = false;
        _editor->hide();
        qApp->removeEventFilter(this);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }
    update();
    Q_EMIT editingChanged(editing);
}

void InlineEditCell::_requestEditorFocus() {
    _focusPending = true;
    // After this turn of the event loop, so that the editor is laid out and shown; the timer
    // dies with the cell.
    QTimer::singleShot(0, this, [this] { _focusEditorIfPending(); });
}

void InlineEditCell::_focusEditorIfPending() {
    if (!_focusPending) {
        return;
    }
    if (!_editing) {
        _focusPending = false;
        return;
    }
    if (!isVisible()) {
        return;  // showEvent tries again
    }
    _focusPending = false;
    // A new row's cell opens before its row names it: the editor takes the name it has by now.
    _editor->setAccessibleName(accessibleName());
    _editor->setFocus(Qt::OtherFocusReason);
}

bool InlineEditCell::_isOwnWidget(const QWidget* widget) const {
    return widget == this || isAncestorOf(widget);
}
