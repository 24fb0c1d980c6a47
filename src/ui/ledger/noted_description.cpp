// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ledger/noted_description.h"

#include <QHBoxLayout>

#include "ui/common/focus/hover_builder.h"
#include "ui/common/theme.h"
#include "ui/ledger/ledger_cells.h"
#include "ui/ledger/ledger_style.h"

using namespace Qt::StringLiterals;

namespace {

InlineEditCell::Config plainCell(InlineEditCell::SaveCallback onSave, QFont font) {
    InlineEditCell::Config config;
    config.onSave = std::move(onSave);
    config.font = std::move(font);
    return config;
}

}  // namespace

// Both cells and the hover builder are children of this widget and are built without texts; these
// arrive through setMain and setNote.
NotedDescription::NotedDescription(Look look, InlineEditCell::SaveCallback onMainSaved,
                                   InlineEditCell::SaveCallback onNoteSaved, QWidget* parent)
    : QWidget(parent),
      _main(new InlineEditCell(
          plainCell(std::move(onMainSaved), theme::textFont(ledger::bodyPoints)), this)),
      _note(new InlineEditCell(plainCell(std::move(onNoteSaved),
                                         theme::textFont(ledger::smallPoints, QFont::Normal, true)),
                               this)),
      _hover(new HoverBuilder(this)) {
    _main->setObjectName(u"descriptionCell"_s);
    _note->setObjectName(u"noteCell"_s);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Spacing is left out next to a hidden note, so the main text then has the whole width.
    layout->setSpacing(look.gap);
    layout->addWidget(_main, look.mainStretch);
    layout->addWidget(_note, look.noteStretch);
    // Both cells share the width by their stretch alone, whatever their texts.
    for (InlineEditCell* cell : {_main, _note}) {
        // An ignored width hint leaves the stretches as the only measure: at the default look, 508
        // pixels less the gap of 8 give the main text 300 and the note 200.
        cell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }
    // The flag passed in is not needed, because _showNoteIfWanted asks the builder itself and
    // weighs the answer against _hasNote.
    _hover->setBuilder([this](bool) { _showNoteIfWanted(); });
}

// Deleting the builder here runs before QWidget's destructor deletes the remaining children. A
// deleted child leaves its parent's list, so it is not deleted twice.
NotedDescription::~NotedDescription() {
    // Focus leaving a cell while the children go would otherwise reach a half-destroyed row.
    delete _hover;
}

void NotedDescription::setMain(const QString& text, const QColor& colour, bool autofocus) {
    ledger::showTexts(_main, text, text);
    ledger::showColour(_main, colour);
    if (_main->config().autofocus != autofocus) {
        _main->setAutofocus(autofocus);
    }
}

// A note that is present but holds an empty string still counts as a note and gets no placeholder.
// _hasNote has to be set before _showNoteIfWanted reads it.
void NotedDescription::setNote(const std::optional<QString>& note, const QColor& colour) {
    _hasNote = note.has_value();
    ledger::showTexts(_note, note.value_or(u"add note..."_s), note.value_or(QString()));
    ledger::showColour(_note, colour);
    _showNoteIfWanted();
}

// Both names end in the row's name, so comparing the main cell's name is enough to notice a
// renamed row and set the two together.
void NotedDescription::setNames(const QString& mainField, const QString& rowName) {
    const QString mainName = ledger::fieldName(mainField, rowName);
    if (_main->accessibleName() != mainName) {
        _main->setAccessibleName(mainName);
        _note->setAccessibleName(ledger::fieldName(u"Note"_s, rowName));
    }
}

void NotedDescription::_showNoteIfWanted() {
    const bool wanted = _hasNote || _hover->active();
    // isVisible() would be false for as long as the row itself is not shown. An unwanted note
    // would then look hidden already, the call would be skipped, and the note would appear
    // together with the row.
    if (_note->isVisibleTo(this) != wanted) {
        _note->setVisible(wanted);
    }
}
