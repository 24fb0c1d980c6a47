// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/right_column/spending/misc_row.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>

#include "ui/common/buttons/remove_button.h"
#include "ui/common/buttons/tag_button.h"
#include "ui/common/cells/inline_edit_cell.h"
#include "ui/common/focus/hover_builder.h"
#include "ui/common/text/shown_text.h"
#include "ui/common/theme.h"
#include "ui/common/when_done.h"
#include "ui/right_column/spending/enabled_box.h"

using namespace Qt::StringLiterals;

namespace {

// Shows one misc item as a row whose edits share one path: a control fills a companion with a
// single changed field, _write sends it to the database, and _onDataChanged is called on
// completion. setInputs brings the stored item back and keeps it in _item, from which the two
// toggles, the accessible names and the tag read. _showActive decides whether the tag and the note
// are visible, both when the hover state changes and when new inputs arrive.
constexpr int miscRowHeight = 34;
constexpr int removeSlot = 20;
constexpr double textPointSize = 10;
constexpr double notePointSize = 9;
constexpr double disabledOpacity = 0.5;
const QString miscNotePlaceholder = u"note..."_s;

// Holds what stays the same for the life of a text cell: callback, font and alignment. setInputs
// later takes the cell's config(), changes texts and colour in it and sets it again, so these
// settings carry over.
InlineEditCell::Config textCell(double pointSize, bool italic, Qt::Alignment align,
                                InlineEditCell::SaveCallback onSave) {
    InlineEditCell::Config config;
    config.onSave = std::move(onSave);
    config.font.setPointSizeF(pointSize);
    config.font.setItalic(italic);
    config.textAlign = align;
    return config;
}

}  // namespace

// Builds the controls without item data. _item holds only its defaults until the first setInputs,
// so that call has to come before the row is used.
MiscRow::MiscRow(qint64 itemId, MonthDao monthDao, std::function<void()> onDataChanged,
                 std::function<void()> onDelete, QWidget* parent)
    : LinedRow(theme::rowLine, parent),
      _itemId(itemId),
      _monthDao(std::move(monthDao)),
      _onDataChanged(std::move(onDataChanged)) {
    setObjectName(u"miscRow%1"_s.arg(itemId));
    setFixedHeight(miscRowHeight);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 0, 12, 1);
    layout->setSpacing(0);

    _enabled = new EnabledBox(this);
    _enabled->setObjectName(u"miscEnabled"_s);
    connect(_enabled, &EnabledBox::clicked, this, [this] {
        MiscItemsCompanion change;
        // The new value is the opposite of the stored item, not of the box's own state. What a
        // click writes thus depends on the item given by the last setInputs, which also sets the
        // box.
        change.isEnabled = !_item.isEnabled;
        _write(change);
    });
    layout->addWidget(_enabled);
    layout->addSpacing(8);

    auto* middle = new QHBoxLayout;
    middle->setSpacing(6);
    _description = new InlineEditCell(textCell(textPointSize, false, Qt::AlignLeft,
                                               [this](const QString& text) {
                                                   MiscItemsCompanion change;
                                                   change.description = text;
                                                   _write(change);
                                               }),
                                      this);
    _description->setObjectName(u"miscDescription"_s);
    middle->addWidget(_description);
    _kind = new TagButton(
        [this] {
            MiscItemsCompanion change;
            // Toggled from the stored item in the same way: a tag reading "recurring" writes
            // false.
            change.isRecurring = !_item.isRecurring;
            _write(change);
        },
        this);
    _kind->setObjectName(u"miscKind"_s);
    _kind->readAsChoice();
    middle->addWidget(_kind);
    _note = new InlineEditCell(
        textCell(notePointSize, true, Qt::AlignRight,
                 [this](const QString& text) {
                     MiscItemsCompanion change;
                     // An emptied note becomes nullopt, not an empty string. setInputs and
                     // _showActive test whether a comment is present, so an empty string would
                     // keep a blank cell visible at rest and never bring the placeholder back.
                     change.comment = text.isEmpty() ? std::nullopt : std::optional<QString>(text);
                     _write(change);
                 }),
        this);
    _note->setObjectName(u"miscNote"_s);
    middle->addWidget(_note, 1);
    // Takes the free room while the note is hidden, so the description keeps its own width.
    middle->addStretch(0);
    layout->addLayout(middle, 1);

    _amount = new InlineEditCell(
        InlineEditCell::cents(
            0,
            [this](qint64 cents) {
                MiscItemsCompanion change;
                change.amountCents = cents;
                _write(change);
            },
            theme::amountFont(textPointSize), QColor::fromRgba(theme::textPrimary)),
        this);
    _amount->setObjectName(u"miscAmount"_s);
    // At least its 70 units, and room for every amount up to $99,999.99 in the face in use.
    _amount->setFixedWidth(qMax(70, theme::widestAmountWidth(_amount->font())));
    layout->addWidget(_amount);
    layout->addSpacing(4);

    // The layout holds the slot and not the button, so the 20 by 20 space stays taken while the
    // button is hidden and the amount does not shift.
    auto* slot = new QWidget(this);
    slot->setFixedSize(removeSlot, removeSlot);
    _remove = new RemoveButton(std::move(onDelete), slot);
    _remove->setObjectName(u"miscRemove"_s);
    layout->addWidget(slot);

    // One effect is installed for good and switched on and off with setEnabled. It covers the row
    // together with its children, and it starts switched off, so the row is drawn in full until
    // setInputs says otherwise.
    _dim = new QGraphicsOpacityEffect(this);
    _dim->setOpacity(disabledOpacity);
    _dim->setEnabled(false);
    setGraphicsEffect(_dim);

    // This comes last because the builder calls _showActive, which uses _kind and _note; both must
    // exist before it can run.
    _hover = new HoverBuilder(this);
    _hover->showWhileActive(_remove);
    _hover->setBuilder([this](bool active) { _showActive(active); });
}

MiscRow::~MiscRow() {
    // Focus leaving a child while the row is torn down must not reach the half-destroyed row.
    _hover->setBuilder({});
}

bool MiscRow::isActive() const {
    return _hover->active();
}

bool MiscRow::isDimmed() const {
    return _dim->isEnabled();
}

// _item is stored first, since _nameControls and _showActive read it and not the parameter. With
// the old item still in place they would show the previous kind and name.
void MiscRow::setInputs(const MiscItem& item, bool autofocus, bool isLast) {
    _item = item;
    setLineShown(!isLast);
    _dim->setEnabled(!item.isEnabled);
    _enabled->setChecked(item.isEnabled);

    InlineEditCell::Config description = _description->config();
    description.displayText = item.description;
    description.editText = item.description;
    description.color = QColor::fromRgba(item.isEnabled ? theme::textPrimary : theme::textDim);
    description.autofocus = autofocus;
    _description->setConfig(description);

    // Shown text and edited text differ when there is no comment: the cell displays the
    // placeholder, but the editor opens empty, so the placeholder is not taken for a note and
    // saved.
    InlineEditCell::Config note = _note->config();
    note.displayText = item.comment.value_or(miscNotePlaceholder);
    note.editText = item.comment.value_or(QString());
    note.color =
        item.comment ? QColor::fromRgba(theme::textDim) : theme::withOpacity(theme::textDim, 0.4);
    _note->setConfig(note);

    _amount->setCents(item.amountCents);
    _nameControls();
    // Runs again with the present hover state, because the new item may have changed its kind or
    // gained or lost its note while the pointer stayed where it was.
    _showActive(isActive());
}

void MiscRow::setAutofocus(bool autofocus) {
    _description->setAutofocus(autofocus);
}

// Adds the item's description to each control's name, so that equal controls in different rows can
// be told apart: an item called Gift gives "Amount, Gift", and an empty description gives "Amount,
// unnamed item". It has to run after each change of _item, as the description and the kind are
// part of the texts.
void MiscRow::_nameControls() {
    const QString row = _item.description.isEmpty() ? u"unnamed item"_s : _item.description;
    const auto named = [&row](const QString& field) { return field + u", "_s + row; };
    _enabled->setAccessibleName(named(u"Enabled"_s));
    _description->setAccessibleName(named(u"Description"_s));
    _kind->setAccessibleName(named(u"Kind"_s));
    explain(_kind, _item.isRecurring
                       ? u"Recurring: copied into next month when you start it. Click: one-time."_s
                       : u"One-time: this month only. Click: recurring."_s);
    _note->setAccessibleName(named(u"Note"_s));
    _amount->setAccessibleName(named(u"Amount"_s));
    _remove->setAccessibleName(u"Remove "_s + row);
}

// At rest the tag shows only for a recurring item and the note only when there is one. A one-time
// item without a note shows neither until the row is active, and then both.
void MiscRow::_showActive(bool active) {
    _kind->setLook(
        {.text = _item.isRecurring ? u"recurring"_s : u"one-time"_s,
         .colour = QColor::fromRgba(_item.isRecurring ? theme::accentGreen : theme::textDim),
         .outlined = true,
         .font = TagButton::tagFont(),
         .textAlign = Qt::AlignCenter});
    _kind->setVisible(_item.isRecurring || active);
    _note->setVisible(_item.comment.has_value() || active);
}

// Nothing in the row is changed here; the new value appears when the reload reaches setInputs.
void MiscRow::_write(const MiscItemsCompanion& change) {
    // A failed write ends here: the card keeps what it shows.
    whenDone(_monthDao.updateMiscItem(_itemId, change), this, [this](qint64) { _onDataChanged(); });
}
