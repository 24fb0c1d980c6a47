// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <functional>

class HoverBuilder;
class QLabel;
class QPushButton;

// A strip across the top of the window, of the message bar's family, that says for a few
// seconds what a removal, an undo or a redo did. After a removal it offers to take it back, and
// after a change lost to a replaced file to make it again. Screen readers hear each message as
// it shows, through the window's spoken notice. It stays while the pointer or the focus is on it,
// and it lies over the top of the content rather than pushing it down, so that no row moves under
// the pointer when it comes or goes.
class ChangeBar : public QFrame {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds defaultShownFor{6000};

    // `shownFor` is how long a message stays once the bar is no longer in use; tests shorten it.
    explicit ChangeBar(QWidget* parent = nullptr,
                       std::chrono::milliseconds shownFor = defaultShownFor);

    // "Removed pay period #2", with an "Undo" button that runs `undo`.
    void showRemoval(const QString& text, std::function<void()> undo);
    // The text with a button of these words that runs `action`.
    void showOffer(const QString& text, const QString& button, std::function<void()> action);
    // "Undid: remove pay period #2", without a button.
    void showNote(const QString& text);
    QString text() const;
    // The bar lies over the top edge of `content`, a widget of the same parent, following it.
    void placeOver(QWidget* content);

Q_SIGNALS:
    // A message showed: the window has it spoken (sayInWindow()).
    void shown(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _show(const QString& text);
    void _place();
    // Counts down to hiding unless the bar is in use.
    void _hideLater(bool inUse);

    QLabel* _text = nullptr;
    QPushButton* _action = nullptr;
    std::function<void()> _run;
    QTimer _hideTimer;
    QPointer<QWidget> _content;
    HoverBuilder* _use = nullptr;
};
