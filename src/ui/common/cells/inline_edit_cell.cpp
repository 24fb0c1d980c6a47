// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/cells/inline_edit_cell.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>

#include "money/amount_text.h"
#include "money/money_format.h"
#include "ui/common/cells/inline_edit_cell_accessible.h"
#include "ui/common/text/shown_text.h"

using namespace Qt::StringLiterals;

namespace {

// Room around the editor for its outline; the display uses the same height so rows do not
// jump when a cell opens.
constexpr int editorInset = 2;
// Added above and below the font's height: a font 15 high gives a cell of 25, which leaves the
// editor 21 between its insets.
constexpr int verticalPadding = 5;
constexpr int minimumCellWidth = 24;
constexpr qreal cellCornerRadius = 4.0;

// Turns a callback that takes cents into one that takes text, so "1,250.00" reaches onSaved as
// 125000. An empty onSaved is allowed and makes saving do nothing.
InlineEditCell::SaveCallback savingCents(std::function<void(qint64)> onSaved) {
    return [onSaved = std::move(onSaved)](const QString& text) {
        // The validator has refused everything that does not parse; this guard only keeps a
        // replaced validator from letting such text through.
        if (const auto parsed = money::parseAmountCents(text); parsed && onSaved) {
            onSaved(*parsed);
        }
    };
}

}  // namespace

InlineEditCell::InlineEditCell(Config config, QWidget* parent)
    : QWidget(parent), _config(std::move(config)) {
    installInlineEditCellAccessible();
    setObjectName(u"inlineEditCell"_s);
    // Tab reaches the display, and a click focuses the cell on its way into the editor.
    setFocusPolicy(Qt::StrongFocus);
    // The height is fixed to the size hint, so a layout can widen the cell but not stretch it
    // vertically.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);

    _applyStyle();
    // Autofocus is handled here as well because setConfig() reacts only to a change of the flag,
    // and a cell built with it already on would see none.
    if (_config.autofocus) {
        _openEditor();
    }
}

InlineEditCell::~InlineEditCell() {
    // The editor outlives this part of the object while QWidget tears down its children: keep
    // its last focus change from reaching a half-destroyed cell.
    if (_editor != nullptr) {
        _editor->removeEventFilter(this);
    }
    // Removing a filter that is not installed does nothing, so this holds whether or not an edit
    // is open.
    qApp->removeEventFilter(this);
    // The line lives on the window, which outlives the cell.
    delete _refusalLine;
}

// Builds the texts, validator and save callback together so that they agree on one form of the
// amount. Replacing one of them alone, for instance with a plain onSave, gives up the conversion
// to cents.
InlineEditCell::Config InlineEditCell::cents(qint64 cents, std::function<void(qint64)> onSaved,
                                             QFont font, QColor color, Qt::Alignment textAlign) {
    Config config;
    config.displayText = money::formatCents(cents);
    config.editText = money::amountEditText(cents);
    config.onSave = savingCents(std::move(onSaved));
    config.validator = &money::validateAmount;
    config.font = std::move(font);
    config.color = color;
    config.textAlign = textAlign;
    config.keyboardType = KeyboardType::Decimal;
    config.autofocus = false;
    return config;
}

void InlineEditCell::setConfig(Config config) {
    // These comparisons need the old configuration, so they come before the exchange below. Only a
    // step from false to true opens the editor: passing true again after the edit has ended does
    // not reopen it.
    const bool openNow = !_config.autofocus && config.autofocus && !_editing;
    const bool sizeChanges =
        config.displayText != _config.displayText || config.font != _config.font;
    // Restyling the editor is costly and most new configurations only bring new texts.
    const bool styleChanges = config.font != _config.font ||
                              config.textAlign != _config.textAlign ||
                              config.keyboardType != _config.keyboardType;
    // The exchange installs the new configuration and hands back the old text, so the cell already
    // holds the new text when the change is announced.
    const QString shownBefore = std::exchange(_config, std::move(config)).displayText;
    announceShownText(this, shownBefore, _config.displayText);
    if (styleChanges) {
        _applyStyle();
    }
    if (sizeChanges) {
        updateGeometry();
    }
    // Opening comes after the restyling, so the editor starts with the new texts, font and
    // alignment.
    if (openNow) {
        _openEditor();
    }
    update();
}

// Goes through setConfig() to get the announcement, the new size and the repaint. The copy keeps
// autofocus as it was, so this cannot open the editor.
void InlineEditCell::setDisplayText(const QString& text) {
    Config next = _config;
    next.displayText = text;
    setConfig(std::move(next));
}

void InlineEditCell::setEditText(const QString& text) {
    _config.editText = text;  // used the next time editing starts
}

// The edit text goes in first, so both texts are current by the time setDisplayText() announces
// the change.
void InlineEditCell::setTexts(const QString& displayText, const QString& editText) {
    setEditText(editText);
    setDisplayText(displayText);
}

void InlineEditCell::setCents(qint64 cents) {
    setTexts(money::formatCents(cents), money::amountEditText(cents));
}

void InlineEditCell::setOnSave(SaveCallback onSave) {
    _config.onSave = std::move(onSave);
}

void InlineEditCell::setOnSavedCents(std::function<void(qint64)> onSaved) {
    setOnSave(savingCents(std::move(onSaved)));
}

void InlineEditCell::setValidator(Validator validator) {
    _config.validator = std::move(validator);
}

void InlineEditCell::setTextStyle(const QFont& font, const QColor& color) {
    Config next = _config;
    next.font = font;
    next.color = color;
    setConfig(std::move(next));
}

void InlineEditCell::setTextAlign(Qt::Alignment textAlign) {
    Config next = _config;
    next.textAlign = textAlign;
    setConfig(std::move(next));
}

void InlineEditCell::setKeyboardType(KeyboardType keyboardType) {
    Config next = _config;
    next.keyboardType = keyboardType;
    setConfig(std::move(next));
}

// To open the cell this way a second time, the flag must first be set to false, since setConfig()
// acts on the change and not on the value.
void InlineEditCell::setAutofocus(bool autofocus) {
    Config next = _config;
    next.autofocus = autofocus;
    setConfig(std::move(next));
}

QColor InlineEditCell::outlineColor() const {
    if (!_editing) {
        return {};
    }
    return QColor::fromRgba(_hasError ? theme::alertRed : theme::accentGreen);
}

QString InlineEditCell::shownText() const {
    return QFontMetrics(font()).elidedText(_config.displayText, Qt::ElideRight, width());
}

QSize InlineEditCell::sizeHint() const {
    const QFontMetrics metrics(font());
    // A text 60 wide asks for 60 + 4 + 4 = 68; one 10 wide comes to 18 and is raised to the
    // minimum of 24.
    const int width = metrics.horizontalAdvance(_config.displayText) + 2 * editorInset + 4;
    return {qMax(width, minimumCellWidth), minimumSizeHint().height()};
}

// The height depends on the font alone, so it is the same for the display and the editor. The
// small width lets a layout squeeze the cell, and shownText() then elides the words.
QSize InlineEditCell::minimumSizeHint() const {
    const QFontMetrics metrics(font());
    return {minimumCellWidth, metrics.height() + 2 * verticalPadding};
}

void InlineEditCell::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // While editing, the cell paints only the box; the text is drawn by the child editor on top.
    // This branch uses _editor without a null check, so _editing may be true only once the editor
    // exists.
    if (_editing) {
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal penWidth = _editor->hasFocus() ? 2.0 : 1.0;
        // Half the pen width inward keeps the whole stroke inside the cell: a pen of 2 covers 0 to
        // 2, just the inset left around the editor.
        const QRectF box =
            QRectF(rect()).adjusted(penWidth / 2, penWidth / 2, -penWidth / 2, -penWidth / 2);
        painter.setPen(QPen(outlineColor(), penWidth));
        painter.setBrush(theme::withOpacity(theme::textPrimary, 0.06));
        painter.drawRoundedRect(box, cellCornerRadius, cellCornerRadius);
        return;
    }

    if (_focusRing.isShown(*this)) {
        paintFocusRing(painter, focusRingAlongEdge(*this), cellCornerRadius);
    }
    const QString shown = shownText();
    // Anything other than right or trailing is drawn from the left, centred text included;
    // _applyStyle() uses the same rule for the editor, so the text keeps its side when the cell
    // opens.
    const Qt::Alignment horizontal =
        (_config.textAlign & (Qt::AlignRight | Qt::AlignTrailing)) ? Qt::AlignRight : Qt::AlignLeft;
    painter.setFont(font());
    painter.setPen(_config.color);
    painter.drawText(rect(), int(horizontal | Qt::AlignVCenter | Qt::TextSingleLine), shown);
}

void InlineEditCell::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    _focusRing.focusIn(event->reason());
    update();
}

void InlineEditCell::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    _focusRing.focusOut(event->reason());
    update();
}

void InlineEditCell::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The editor is in no layout, so it has to be placed again at each new size.
    _layoutEditor();
}

// The zero timer lets the show event finish before focus moves, and with the cell as its context
// the call is dropped if the cell is destroyed first.
void InlineEditCell::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (_focusPending) {
        // An editor opened before the cell was on screen takes focus once it is.
        QTimer::singleShot(0, this, [this] { _focusEditorIfPending(); });
    }
}

void InlineEditCell::_applyStyle() {
    // Measuring, eliding and painting all read font(), so the cell's own font must follow the
    // configuration even while no editor exists.
    setFont(_config.font);
    if (_editor == nullptr) {
        return;  // styled when first opened
    }
    QPalette palette = _editor->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Text, QColor::fromRgba(theme::textPrimary));
        // A transparent base lets the tinted box painted by the cell show through behind the typed
        // text.
        palette.setColor(group, QPalette::Base, Qt::transparent);
        palette.setColor(group, QPalette::Highlight, theme::withOpacity(theme::accentGreen, 0.35));
        palette.setColor(group, QPalette::HighlightedText, QColor::fromRgba(theme::textPrimary));
    }
    _editor->setPalette(palette);
    const bool right = (_config.textAlign & (Qt::AlignRight | Qt::AlignTrailing)) != 0;
    _editor->setAlignment((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    _editor->setInputMethodHints(
        _config.keyboardType == KeyboardType::Decimal ? Qt::ImhFormattedNumbersOnly : Qt::ImhNone);
}

void InlineEditCell::_layoutEditor() {
    if (_editor == nullptr) {
        return;
    }
    // A cell of 100 by 25 gives the editor 96 by 21, starting at 2, 2.
    _editor->setGeometry(rect().adjusted(editorInset, editorInset, -editorInset, -editorInset));
}
