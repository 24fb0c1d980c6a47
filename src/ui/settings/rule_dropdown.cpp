// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings/rule_dropdown.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QWheelEvent>
#include <utility>

#include "ui/common/text/shown_text.h"
#include "ui/common/theme.h"

using namespace Qt::StringLiterals;

namespace {

// Draws a combo box and its open list by hand, with a dim note after each label, and reports what
// the user picks. Items sit in a standard item model with the note and the value under roles of
// their own; callers deal in values, never in indexes. setItems and setSelectedValue change the
// choice without calling _onChosen, which is reached only through a pick in the list. An
// accessibility interface of its own gives the current choice to screen readers.
constexpr int noteRole = Qt::UserRole + 1;
constexpr int valueRole = Qt::UserRole + 2;
constexpr int arrowSpace = 12;
constexpr int noteGap = 6;

QFont noteFont(QFont font) {
    font.setItalic(true);
    return font;
}

// Where the list draws its current choice: all but the chevron's end.
QRect choiceBox(const QWidget& list) {
    // Used for painting and for the text box given to assistive technology, so that both agree. A
    // list 80 wide leaves 67 for the text.
    return list.rect().adjusted(1, 0, -arrowSpace, 0);
}

// Label, then the note in italic dim text, both cut to fit `box`.
void drawItemText(QPainter& painter, const QRect& box, const QFont& font, const QString& label,
                  const QString& note, QColor labelColour) {
    const QFontMetrics metrics(font);
    const QString shownLabel = metrics.elidedText(label, Qt::ElideRight, box.width());
    painter.setFont(font);
    painter.setPen(labelColour);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shownLabel);
    if (note.isEmpty()) {
        return;
    }
    // The label comes first and the note gets the rest. In a box 100 wide, a label of 60 leaves 34
    // for the note; a label of 94 or more leaves nothing, and the note is dropped.
    const int used = metrics.horizontalAdvance(shownLabel) + noteGap;
    const QRect noteBox = box.adjusted(used, 0, 0, 0);
    if (noteBox.width() <= 0) {
        return;
    }
    const QFont italic = noteFont(font);
    painter.setFont(italic);
    painter.setPen(QColor::fromRgba(theme::textDim));
    painter.drawText(noteBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     QFontMetrics(italic).elidedText(note, Qt::ElideRight, noteBox.width()));
}

// Items of the open list: dim and faint when disabled, a tint under the pointer.
class ItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The view uses one painter for its items, so font and pen must be put back afterwards.
        painter->save();
        const bool enabled = (index.flags() & Qt::ItemIsEnabled) != 0;
        // The selected state covers moving through the list by keyboard. Disabled items get no
        // tint.
        if (enabled && (option.state & (QStyle::State_MouseOver | QStyle::State_Selected))) {
            painter->fillRect(option.rect, QColor::fromRgba(theme::stepRowNavy));
        }
        const QColor colour = enabled ? QColor::fromRgba(theme::textPrimary)
                                      : theme::withOpacity(theme::textDim, 0.4);
        drawItemText(*painter, option.rect.adjusted(8, 0, -8, 0), option.font,
                     index.data(Qt::DisplayRole).toString(), index.data(noteRole).toString(),
                     colour);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // Gives at least 5 pixels above and below the text: with a font 16 high, a row is 26 or
        // more.
        size.setHeight(qMax(size.height(), option.fontMetrics.height() + 10));
        return size;
    }
};

// Presents the list to assistive technology by its own name ("Source, rule 2"), with the chosen
// item as its value and as its text, which is where screen readers read a list's current choice;
// Qt's own combo box interface would name it by its current text.
class RuleDropdownAccessible : public QAccessibleWidget, public ShownTextInterface {
public:
    explicit RuleDropdownAccessible(RuleDropdown* dropdown)
        : QAccessibleWidget(dropdown, QAccessible::ComboBox) {}

    // Only the value is answered here. The name comes from the base class, which takes it from the
    // widget's accessible name.
    QString text(QAccessible::Text t) const override {
        auto* dropdown = static_cast<RuleDropdown*>(widget());
        if (t == QAccessible::Value) {
            return dropdown->currentIndex() < 0 ? dropdown->placeholderText()
                                                : dropdown->currentText();
        }
        return QAccessibleWidget::text(t);
    }

    // The cast matters: with two base classes, the text interface does not start where the object
    // does, and a bare `this` turned into void* would point at the wrong part.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    // Puts opening the list first among the actions; doAction handles that one and leaves the rest
    // to the base class.
    QStringList actionNames() const override {
        return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& actionName) override {
        if (actionName == showMenuAction()) {
            static_cast<RuleDropdown*>(widget())->showPopup();
            return;
        }
        QAccessibleWidget::doAction(actionName);
    }

protected:
    // No choice yet reads as nothing: the placeholder is a hint, not a value.
    QString shownText() const override {
        return static_cast<RuleDropdown*>(widget())->currentText();
    }
    TextBox textBox() const override {
        return {widget(), choiceBox(*widget()), widget()->font(), Qt::AlignLeft | Qt::AlignVCenter};
    }
};

// Qt asks this for other objects as well; null lets it go on to other factories.
QAccessibleInterface* ruleDropdownAccessibleFactory(const QString&, QObject* object) {
    if (auto* dropdown = qobject_cast<RuleDropdown*>(object)) {
        return new RuleDropdownAccessible(dropdown);
    }
    return nullptr;
}

// The static is initialised on the first call only, so many dropdowns still install a single
// factory.
void installDropdownAccessibleOnce() {
    static const bool installed = [] {
        QAccessible::installFactory(&ruleDropdownAccessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

}  // namespace

RuleDropdown::RuleDropdown(std::function<void(qint64)> onChosen, QWidget* parent)
    : QComboBox(parent), _onChosen(std::move(onChosen)) {
    installDropdownAccessibleOnce();
    setFrame(false);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setModel(new QStandardItemModel(this));
    setItemDelegate(new ItemDelegate(this));
    QPalette palette = view()->palette();
    palette.setColor(QPalette::Base, QColor::fromRgba(theme::surfaceNavy));
    palette.setColor(QPalette::Text, QColor::fromRgba(theme::textPrimary));
    view()->setPalette(palette);
    // Comes for changes by the user and by code alike. _announcedText holds the previous text,
    // which the signal does not carry.
    connect(this, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        announceShownText(this, std::exchange(_announcedText, text), text);
    });
    // activated is sent when the user picks an item, also the current one again, but not on
    // setCurrentIndex. Refreshing the dialog from stored rules therefore writes nothing back.
    connect(this, &QComboBox::activated, this, [this](int index) {
        const auto value = itemData(index, valueRole);
        if (value.isValid() && _onChosen) {
            _onChosen(value.toLongLong());
        }
    });
}

// An equal list is left alone, so a refresh without changes does not rebuild the model.
void RuleDropdown::setItems(const QList<Item>& items) {
    if (items == _items) {
        return;
    }
    // Read before clear(), which loses the current index.
    const auto selected = selectedValue();
    _items = items;
    // The constructor sets this model; giving the dropdown another type of model would break the
    // cast.
    auto* itemModel = static_cast<QStandardItemModel*>(model());
    itemModel->clear();
    for (const Item& item : items) {
        auto* row = new QStandardItem(item.label);
        row->setData(item.note, noteRole);
        row->setData(item.value, valueRole);
        row->setEnabled(item.enabled);
        itemModel->appendRow(row);
    }
    // Finds the choice again by value: with 5 chosen in 3, 5, 8 and a new list of 5, 9, the index
    // goes from 1 to 0. If the value is gone, nothing is chosen. It is needed without a choice
    // too, since a combo box can select its first row by itself when an empty one is filled.
    setSelectedValue(selected);
    updateGeometry();
}

// No value, or one that is not in the list, gives index -1 and so the placeholder. A disabled item
// can still be set from here; being disabled only keeps the user from picking it.
void RuleDropdown::setSelectedValue(std::optional<qint64> value) {
    int index = -1;
    if (value) {
        index = findData(*value, valueRole);
    }
    if (index != currentIndex()) {
        setCurrentIndex(index);
    }
    // Repaints even at an unchanged index, as the item there may have a new note.
    update();
}

std::optional<qint64> RuleDropdown::selectedValue() const {
    if (currentIndex() < 0) {
        return std::nullopt;
    }
    return currentData(valueRole).toLongLong();
}

// A value that is not in the list counts as disabled.
bool RuleDropdown::isItemEnabled(qint64 value) const {
    for (const Item& item : _items) {
        if (item.value == value) {
            return item.enabled;
        }
    }
    return false;
}

// Independent of the items, so long labels do not widen the rule's line; they are cut when
// painted.
QSize RuleDropdown::sizeHint() const {
    return {80, fontMetrics().height() + 10};
}

QSize RuleDropdown::minimumSizeHint() const {
    return {40, fontMetrics().height() + 10};
}

void RuleDropdown::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect text = choiceBox(*this);
    const int index = currentIndex();
    if (index < 0) {
        drawItemText(painter, text, font(), placeholderText(), {},
                     QColor::fromRgba(theme::textDim));
    } else {
        drawItemText(painter, text, font(), itemText(index), itemData(index, noteRole).toString(),
                     QColor::fromRgba(theme::textPrimary));
    }
    // A small chevron pointing down at the right end.
    const QPointF centre(width() - arrowSpace / 2.0, height() / 2.0);
    // In a list 80 wide the centre is at 74 and the chevron runs from 70.5 to 77.5, inside the 12
    // pixels that choiceBox leaves free.
    painter.setPen(QPen(QColor::fromRgba(theme::textDim), 1.4, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(centre + QPointF(-3.5, -1.5), centre + QPointF(0, 2));
    painter.drawLine(centre + QPointF(0, 2), centre + QPointF(3.5, -1.5));
    if (_focusRing.isShown(*this)) {
        paintFocusRing(painter, focusRingAlongEdge(*this));
    }
}

void RuleDropdown::keyPressEvent(QKeyEvent* event) {
    // A closed list changes nothing by itself: the keys that would step through it or search it
    // are no choice. These keys open it, and only a choice in the open list writes.
    const int key = event->key();
    // The Enter key of the number pad arrives with the keypad modifier; without removing it, that
    // key would not open the list.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool opens =
        (modifiers == Qt::NoModifier && (key == Qt::Key_Space || key == Qt::Key_Return ||
                                         key == Qt::Key_Enter || key == Qt::Key_F4)) ||
        (modifiers == Qt::AltModifier && key == Qt::Key_Down);
    if (opens) {
        event->accept();
        showPopup();
        return;
    }
    // Everything else goes on to the dialog: Escape closes it, PageUp and PageDown scroll it.
    event->ignore();
}

void RuleDropdown::focusInEvent(QFocusEvent* event) {
    QComboBox::focusInEvent(event);
    // The ring is told how the focus came, and paintEvent then asks it whether to draw.
    _focusRing.focusIn(event->reason());
    update();
}

void RuleDropdown::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    _focusRing.focusOut(event->reason());
    update();
}

// Never handed to the base class, which would step through the choices. Ignored, the event goes on
// to the parent, so that scrolling over a dropdown does not change a rule.
void RuleDropdown::wheelEvent(QWheelEvent* event) {
    event->ignore();
}
