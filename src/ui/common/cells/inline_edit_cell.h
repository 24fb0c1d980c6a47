// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "ui/common/cells/refusal_line.h"
#include "ui/common/focus/focus_ring.h"
#include "ui/common/theme.h"

class QLineEdit;

// The one in-place editor of the program: plain text that turns into a one-line editor when
// clicked, or when Enter or F2 is pressed on it after Tab brought the focus there. Enter or any
// loss of focus saves (through the optional validator), Escape cancels. When Enter or Escape
// ends an edit, the focus goes back to the cell, however the edit was opened, so the user goes
// on from there (with the keyboard's ring when the keyboard opened it).
// The cell owns no data: its creator hands it new texts after every reload through setConfig()
// or the setters, and texts being typed are never touched by that. An edit is saved through the
// onSave the cell had when the edit was opened, so it lands on the row it was typed for.
//
// onSave runs synchronously after the cell has returned to its display. A callback that wants
// to remove the cell must use deleteLater(), never delete it on the spot.
class InlineEditCell : public QWidget {
    Q_OBJECT

public:
    // A hint for input methods only; it never restricts what can be typed.
    enum class KeyboardType { Plain, Decimal };

    using SaveCallback = std::function<void(const QString&)>;
    // Returns why the text is refused ("Type an amount such as 1,250.00"): while the cell shows
    // the refusal, that is the line under the editor, its tooltip and its description for
    // screen readers.
    using Validator = std::function<std::optional<QString>(const QString&)>;

    struct Config {
        QString displayText;
        QString editText;
        SaveCallback onSave;  // receives the accepted text, trimmed
        Validator validator;  // empty: every text is accepted
        QFont font;           // display font; the editor uses it too
        QColor color = QColor::fromRgba(theme::textPrimary);  // display only; editor: textPrimary
        Qt::Alignment textAlign = Qt::AlignLeft;              // Qt::AlignLeft or Qt::AlignRight
        KeyboardType keyboardType = KeyboardType::Plain;
        bool autofocus = false;  // open in the editor with focus (new rows)
    };

    explicit InlineEditCell(Config config, QWidget* parent = nullptr);
    ~InlineEditCell() override;

    // The amount cell: shows formatCents(cents), edits the plain decimal form, refuses anything
    // that is not amount text and reports the new amount in cents.
    static Config cents(qint64 cents, std::function<void(qint64)> onSaved, QFont font, QColor color,
                        Qt::Alignment textAlign = Qt::AlignRight);

    // Replaces the whole configuration. Turning autofocus on while the cell shows its display
    // opens the editor; nothing else here touches an edit in progress.
    void setConfig(Config config);
    const Config& config() const { return _config; }

    void setDisplayText(const QString& text);
    void setEditText(const QString& text);
    void setTexts(const QString& displayText, const QString& editText);
    // New amount for a cell made with cents(): display and edit texts from the cents.
    void setCents(qint64 cents);
    void setOnSave(SaveCallback onSave);
    // New action for a cell made with cents(): the edit opened from now on reports its cents there.
    void setOnSavedCents(std::function<void(qint64)> onSaved);
    void setValidator(Validator validator);
    void setTextStyle(const QFont& font, const QColor& color);
    void setTextAlign(Qt::Alignment textAlign);
    void setKeyboardType(KeyboardType keyboardType);
    void setAutofocus(bool autofocus);
    // Words that explain what the cell shows (its tooltip and accessible description) while no
    // refusal is shown; empty for none.
    void setExplanation(const QString& words);
    // Words of the cell's row that screen readers hear after the cell's own description ("balance
    // $1,800.00"). Readers ask for them as the focus arrives: a new value is told to no one, since
    // a reload gives every row a new one and readers drop events past a burst.
    void setHeardAfter(const QString& words) {
        _heardAfter = [words] { return words; };
    }
    // The same, asked of `words` whenever a reader wants them: a row whose words follow every
    // reload (its running balance) then has nothing to hand its cells on a reload.
    void setHeardAfterSource(std::function<QString()> words) { _heardAfter = std::move(words); }
    QString heardAfter() const { return _heardAfter ? _heardAfter() : QString(); }

    // Enters the text as if the user had opened the cell, typed it and pressed Enter: saved when
    // the validator accepts it, else left in the editor with the refusal shown.
    void enterText(const QString& text);

    QString displayText() const { return _config.displayText; }
    // The display text as drawn at the current width, elided when too long.
    QString shownText() const;
    bool isEditing() const { return _editing; }
    // Saves an edit in progress as a loss of focus would (its cell is about to go); nothing
    // happens while the cell shows its display.
    void finishEditing();
    bool hasError() const { return _hasError; }
    // The line that says why the text is refused; null until a first refusal.
    RefusalLine* refusalLine() const { return _refusalLine; }
    // The line editor; null until the cell is first opened, since most cells never are.
    QLineEdit* editor() const { return _editor; }
    // The outline colour drawn around the editor (invalid while not editing).
    QColor outlineColor() const;
    // Whether the display shows the keyboard focus ring.
    bool showsFocusRing() const { return !_editing && _focusRing.isShown(*this); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // The cell switched between its display and its editor.
    void editingChanged(bool editing);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void _startEditing(bool byKeyboard);
    void _openEditor();
    void _focusEditorIfPending();
    void _save();
    void _cancel();
    void _leaveEditor();
    // Enter or Escape ends the edit through `end`: an edit the keyboard opened gives the focus
    // back to the cell.
    void _endByKey(const std::function<void()>& end);
    void _setEditing(bool editing);
    void _requestEditorFocus();
    void _applyStyle();
    void _layoutEditor();
    bool _isOwnWidget(const QWidget* widget) const;
    // Shows why the text is refused, or nothing.
    void _setRefusal(const std::optional<QString>& why);

    Config _config;
    QLineEdit* _editor = nullptr;
    bool _editing = false;
    bool _hasError = false;
    bool _focusPending = false;
    bool _openedByKeyboard = false;
    bool _endingByKey = false;
    FocusRing _focusRing;
    SaveCallback _saveOpenedWith;
    QString _explanation;
    std::function<QString()> _heardAfter;
    // The line under the refused editor; made on the first refusal, on the cell's window.
    QPointer<RefusalLine> _refusalLine;
};
