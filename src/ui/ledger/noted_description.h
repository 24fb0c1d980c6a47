// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <optional>

#include "ui/common/cells/inline_edit_cell.h"

class HoverBuilder;

// The description column of item, payout and bill rows: the main text in an inline edit cell,
// and after it the row's note, which shows only when there is one or while the column is
// active ("add note..." offers an empty one).
class NotedDescription : public QWidget {
    Q_OBJECT

public:
    struct Look {
        int gap = 8;          // between the main text and the note
        int mainStretch = 3;  // the two share the width in this ratio
        int noteStretch = 2;
    };

    NotedDescription(Look look, InlineEditCell::SaveCallback onMainSaved,
                     InlineEditCell::SaveCallback onNoteSaved, QWidget* parent = nullptr);
    ~NotedDescription() override;

    // The main text in its colour; autofocus opens it in the editor (a row just added).
    void setMain(const QString& text, const QColor& colour, bool autofocus);
    // The note, or none; `colour` is what it is drawn in (the placeholder included).
    void setNote(const std::optional<QString>& note, const QColor& colour);
    // Accessible names: "<mainField>, <row>" and "Note, <row>".
    void setNames(const QString& mainField, const QString& rowName);

    InlineEditCell* mainCell() const { return _main; }
    InlineEditCell* noteCell() const { return _note; }

private:
    void _showNoteIfWanted();

    InlineEditCell* _main;
    InlineEditCell* _note;
    HoverBuilder* _hover;
    bool _hasNote = false;
};
