// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>
#include <QString>
#include <QWidget>
#include <functional>

class AddRowButton;
class HoverBuilder;

// A section caption in upper case, centred between two faint green lines; 24 pixels high.
class SectionDivider : public QWidget {
    Q_OBJECT

public:
    explicit SectionDivider(const QString& caption, QWidget* parent = nullptr);

    QString caption() const { return _caption; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString _caption;
};

// The add control of a section: an 8 pixel strip that shows its AddRowButton only while the
// pointer rests on it (or focus is in it), and is then as tall as the button.
class HoverAddStrip : public QWidget {
    Q_OBJECT

public:
    HoverAddStrip(const QString& label, std::function<void()> onTap, QWidget* parent = nullptr);

    AddRowButton* button() const { return _button; }
    QSize sizeHint() const override;

private:
    AddRowButton* _button;
};
