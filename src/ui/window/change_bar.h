#pragma once

#include <QFrame>
#include <QTimer>
#include <chrono>
#include <functional>

class QLabel;
class QPushButton;

// A strip across the top of the window, of the message bar's family, that says for a few
// seconds what a removal, an undo or a redo did. After a removal it offers to take it back, and
// after a change lost to a replaced file to make it again. Screen readers hear each message as
// an alert.
class ChangeBar : public QFrame {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds shownFor{6000};

    explicit ChangeBar(QWidget* parent = nullptr);

    // "Removed pay period #2", with an "Undo" button that runs `undo`.
    void showRemoval(const QString& text, std::function<void()> undo);
    // The text with a button of these words that runs `action`.
    void showOffer(const QString& text, const QString& button, std::function<void()> action);
    // "Undid: remove pay period #2", without a button.
    void showNote(const QString& text);
    QString text() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void _show(const QString& text);

    QLabel* _text = nullptr;
    QPushButton* _action = nullptr;
    std::function<void()> _run;
    QTimer _hideTimer;
};
