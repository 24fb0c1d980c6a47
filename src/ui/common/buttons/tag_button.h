// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>

#include "ui/common/buttons/tap_button.h"

// A short text that reacts to a click: the small outlined tags of the bill and misc rows
// ("auto", "CC", "recurring") and plain text links such as "+ bal". Border and text share one
// colour. Screen readers read the tag's words under its name; its tooltip and description say
// what it means and what a click changes. A tag that is not reactive shows no click cursor, takes
// no focus and ignores clicks.
class TagButton : public TapButton {
    Q_OBJECT

public:
    struct Look {
        QString text;
        QColor colour;
        bool outlined = true;
        QFont font;
        Qt::Alignment textAlign = Qt::AlignCenter;

        bool operator==(const Look&) const = default;
    };

    explicit TagButton(std::function<void()> onTap, QWidget* parent = nullptr);

    void setLook(const Look& look);
    const Look& look() const { return _look; }
    QString text() const { return _look.text; }
    QColor colour() const { return _look.colour; }
    std::optional<QString> shownWords() const override { return _look.text; }

    void setReactive(bool reactive);
    bool isReactive() const { return _reactive; }

    // The font of the small outlined tags.
    static QFont tagFont();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Look _look;
    bool _reactive = true;
};
