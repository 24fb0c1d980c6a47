// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/balance_curve/balance_curve_band.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "ui/balance_curve/balance_curve_plot.h"
#include "ui/common/buttons/glyph_button.h"
#include "ui/common/text/labels.h"
#include "ui/common/theme.h"

using namespace Qt::StringLiterals;

namespace {

// The folded state is stored under this key, so renaming it makes a saved choice read as unset.
const QString foldedKey = u"balanceCurveFolded"_s;
constexpr char16_t openGlyph = 0x25BE;    // small down-pointing triangle
constexpr char16_t foldedGlyph = 0x25B8;  // small right-pointing triangle

}  // namespace

// Keeps a reference to the settings, which must outlive the band. The folded state has no member
// of its own: it is read from the settings each time.
BalanceCurveBand::BalanceCurveBand(QSettings& prefs, QWidget* parent)
    : QWidget(parent), _prefs(prefs) {
    setObjectName(u"balanceCurveBand"_s);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(12, 2, 12, 0);
    header->setSpacing(4);
    // Made without a parent here; the band becomes its parent when the header joins the main
    // layout below.
    _fold = new GlyphButton(QString(QChar(openGlyph)), 10, [this] { setFolded(!isFolded()); });
    _fold->setObjectName(u"balanceCurveFold"_s);
    header->addWidget(_fold, 0, Qt::AlignVCenter);
    header->addWidget(makeLabel(u"BALANCE THROUGH THE MONTH"_s, theme::textLabel, 8, this), 0,
                      Qt::AlignVCenter);
    header->addStretch(1);
    layout->addLayout(header);

    _plot = new BalanceCurvePlot(this);
    layout->addWidget(_plot);
    connect(_plot, &BalanceCurvePlot::dayClicked, this, &BalanceCurveBand::dayClicked);

    // Applies the stored state, and has to come last because it uses both the button and the plot.
    _showFold();
}

// Passed on while folded too, so the plot is up to date when it is opened again.
void BalanceCurveBand::setInputs(const engine::MonthPath& path, qint64 month, qint64 bufferCents) {
    _plot->setInputs(path, month, bufferCents);
}

// Without a stored value the band is open.
bool BalanceCurveBand::isFolded() const {
    return _prefs.value(foldedKey, false).toBool();
}

void BalanceCurveBand::setFolded(bool folded) {
    // Stored before the display is updated, since _showFold reads the state back from the
    // settings.
    _prefs.setValue(foldedKey, folded);
    _showFold();
}

void BalanceCurveBand::_showFold() {
    const bool folded = isFolded();
    _plot->setVisible(!folded);
    _fold->setGlyph(QString(QChar(folded ? foldedGlyph : openGlyph)));
    // The glyph alone tells a screen reader little, so the name states what a press will do next.
    _fold->setAccessibleName(folded ? u"Show balance curve"_s : u"Fold balance curve"_s);
    _fold->setExpanded(!folded);
}

void BalanceCurveBand::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(theme::surfaceNavy));
}
