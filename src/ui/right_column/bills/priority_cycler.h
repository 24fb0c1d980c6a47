// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/common/buttons/tap_button.h"

// The priority marker at the start of a bill row: a green circle (0, and any value that is not
// 1 or 2), an amber diamond (1) or a red square (2), 8 across. A tap runs its action, which
// writes the next priority. Its tooltip and description say which priority the shape stands for
// and what a click makes it.
class PriorityCycler : public TapButton {
    Q_OBJECT

public:
    enum class Shape { circle, diamond, square };

    explicit PriorityCycler(std::function<void()> onTap, QWidget* parent = nullptr);

    void setPriority(qint64 priority);
    qint64 priority() const { return _priority; }

    Shape shape() const { return _priorityShape(_priority); }
    // "low", "medium" or "high": what screen readers read for the marker.
    std::optional<QString> shownWords() const override;
    // The cycle 0, 1, 2, 0; stored values outside it land on 0 to 2 as well.
    static qint64 nextPriority(qint64 priority);

    // The colour the marker is drawn in now: lighter under the pointer.
    QColor currentColour() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static Shape _priorityShape(qint64 priority);
    static QRgb _shapeColour(qint64 priority);
    static QString _word(qint64 priority);
    static QString _shapeName(qint64 priority);

    qint64 _priority = 0;
};
