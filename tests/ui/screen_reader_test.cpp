// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAccessible>
#include <QAccessibleInterface>
#include <QLabel>
#include <QMetaEnum>
#include <QRegularExpression>
#include <QStringList>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <optional>

#include "dashboard_base_fixture.h"
#include "engine/rule_solver.h"
#include "ui/common/buttons/glyph_button.h"
#include "ui/common/buttons/remove_button.h"
#include "ui/common/buttons/tag_button.h"
#include "ui/common/buttons/tap_button.h"
#include "ui/common/cells/figure_label.h"
#include "ui/ledger/bill_row.h"
#include "ui/ledger/entry_row.h"
#include "ui/ledger/ledger_table.h"
#include "ui/ledger/pay_period_block.h"
#include "ui/right_column/bills/priority_cycler.h"
#include "ui/right_column/spending/misc_row.h"
#include "ui/right_column/spending/misc_spend_card.h"
#include "ui/settings/bill_result_row.h"
#include "ui/settings/payment_results.h"
#include "ui/settings/rules_editor.h"
#include "ui/settings/settings_dialog.h"
#include "ui/settings/settings_overlay.h"
#include "ui/top_bar/outstanding_overlay.h"
#include "ui/top_bar/year_arrow.h"

using namespace Qt::StringLiterals;

namespace {

// Roles a screen reader announces as something to operate or read a value from.
bool hasControlRole(QAccessible::Role role) {
    switch (role) {
        case QAccessible::Button:
        case QAccessible::CheckBox:
        case QAccessible::RadioButton:
        case QAccessible::ComboBox:
        case QAccessible::EditableText:
        case QAccessible::Cell:
        case QAccessible::Slider:
        case QAccessible::SpinBox:
        case QAccessible::Dial:
        case QAccessible::ScrollBar:
        case QAccessible::PageTab:
        case QAccessible::MenuItem:
        case QAccessible::Link:
        case QAccessible::ButtonMenu:
        case QAccessible::ButtonDropDown:
        case QAccessible::ProgressBar:
            return true;
        default:
            return false;
    }
}

// Something a person can operate or that holds a value: a control role, focus, an action or a
// value of its own.
bool isControl(QAccessibleInterface* face) {
    if (hasControlRole(face->role()) || face->state().focusable) {
        return true;
    }
    if (QAccessibleActionInterface* actions = face->actionInterface();
        actions != nullptr && !actions->actionNames().isEmpty()) {
        return true;
    }
    return !face->text(QAccessible::Value).isEmpty();
}

// Where the element sits, from its widget up to the window: object names where there are any.
QString placeOf(QAccessibleInterface* face) {
    QStringList steps;
    for (QObject* object = face->object(); object != nullptr; object = object->parent()) {
        steps.prepend(object->objectName().isEmpty()
                          ? QString::fromLatin1(object->metaObject()->className())
                          : object->objectName());
    }
    const char* role = QMetaEnum::fromType<QAccessible::Role>().valueToKey(face->role());
    return QString::fromLatin1(role) + u" at "_s + steps.join(u'/');
}

// A text that is a figure and nothing else: "$2,950.00", "-$50.00", "+$30.00".
bool isBareFigure(const QString& text) {
    static const QRegularExpression figure(u"^\\s*[-+]?\\$[0-9,]+\\.[0-9]{2}\\s*$"_s);
    return figure.match(text).hasMatch();
}

// The small painted things a new user has to guess the meaning of: tags (a word in an outline),
// chips, markers and icons.
bool isTagChipOrIcon(QObject* object) {
    if (auto* button = qobject_cast<TapButton*>(object)) {
        return button->shownWords().has_value() || qobject_cast<GlyphButton*>(object) ||
               qobject_cast<RemoveButton*>(object) || qobject_cast<YearArrow*>(object) ||
               qobject_cast<TypeChip*>(object) || qobject_cast<PriorityCycler*>(object);
    }
    if (auto* label = qobject_cast<FigureLabel*>(object)) {
        return !label->text().contains(QRegularExpression(u"[0-9]"_s));  // a word: "AUTO"
    }
    return object->objectName() == u"ruleWrench"_s;
}

// What a screen reader finds from a window: the names of the shown controls, and what it would
// get wrong, described for the failure message: a shown control without a name, a label that
// takes focus or offers actions as if it were a control, something shown that the bridge never
// sends (a label's words hidden behind its name, a cell without text, a figure without its
// field), or a tag, chip or icon that does not say what it means.
struct Walk {
    QStringList controlNames;
    QStringList faults;

    explicit Walk(QWidget* window) { visit(QAccessible::queryAccessibleInterface(window)); }

    void visit(QAccessibleInterface* face) {
        if (face == nullptr || face->state().invisible) {
            return;
        }
        if (isControl(face)) {
            const QString name = face->text(QAccessible::Name).trimmed();
            if (name.isEmpty()) {
                faults.append(u"no name: "_s + placeOf(face));
            }
            controlNames.append(name);
            if (face->role() == QAccessible::StaticText) {
                faults.append(u"a label posing as a control: "_s + placeOf(face));
            }
        }
        checkHeard(face);
        if (isTagChipOrIcon(face->object()) &&
            face->text(QAccessible::Description).trimmed().isEmpty()) {
            faults.append(u"not explained: "_s + placeOf(face));
        }
        for (int i = 0; i < face->childCount(); ++i) {
            visit(face->child(i));
        }
    }

    // What the element shows reaches the bridge, with what it is.
    void checkHeard(QAccessibleInterface* face) {
        const QString name = face->text(QAccessible::Name).trimmed();
        if (face->role() == QAccessible::EditableText && face->textInterface() == nullptr) {
            faults.append(u"a text without text: "_s + placeOf(face));
        }
        if (auto* label = qobject_cast<QLabel*>(face->object()); label != nullptr) {
            const QString shown = label->text().trimmed();
            if (face->textInterface() == nullptr && !shown.isEmpty() && name != shown) {
                faults.append(u"shows \u201c"_s + shown + u"\u201d that is never heard: "_s +
                              placeOf(face));
            }
            if (isBareFigure(shown) && name == shown) {
                faults.append(u"a figure without its field: "_s + placeOf(face));
            }
        }
        if (face->textInterface() != nullptr && isBareFigure(name)) {
            faults.append(u"a figure for a name: "_s + placeOf(face));
        }
    }
};

// A month as people keep one: three pay periods with their charges, a dozen bills with this
// month's changes, an auto-paid one and cards with payment rules, events before the pay periods
// and after the bills, and misc spending.
class ScreenReaderTest : public SeededMonthFixture {
protected:
    qint64 visa = 0;
    qint64 carLoan = 0;
    qint64 storeCard = 0;
    qint64 rent = 0;
    qint64 firstPaycheck = 0;
    qint64 groceries = 0;
    qint64 gifts = 0;
    qint64 nextRuleOrder = 0;

    void SetUp() override {
        await(months.updateMonthPlan(planId, {.openingBalanceCents = 250000,
                                              .bufferAmountCents = 30000,
                                              .eatingOutBudgetCents = 40000}));
        firstPaycheck = addPaycheck(1, march(1), 210000);
        const qint64 second = addPaycheck(2, march(15), 210000);
        const qint64 third = addPaycheck(3, march(29), 95000);
        groceries = addItem(firstPaycheck, u"Groceries"_s, 18450, march(3));
        addItem(firstPaycheck, u"Petrol"_s, 6200, march(6), 1);
        addItem(second, u"Pharmacy"_s, 2399, march(17));
        addItem(second, u"Market"_s, 16020, march(20), 1);
        addItem(third, u"Haircut"_s, 3500, march(30));

        addPayout(0, u"Car registration"_s, 42000, march(10));
        addPayout(0, u"Dentist"_s, 18000, march(12), 1);
        addPayout(1, u"Holiday deposit"_s, 60000, march(25));
        addPayout(1, u"Birthday present"_s, 7500, march(27), 1);

        rent = addBill(u"Rent"_s, 1, 180000);
        addBill(u"Electricity"_s, 9, 11250, {.amountOverrideCents = 13480});
        addBill(u"Water"_s, 14, 6400, {.dueDayOverride = 16});
        addBill(u"Internet"_s, 8, 6999, {.isAutoPay = true});
        addBill(u"Phone"_s, 21, 4500, {.subtitle = u"family plan"_s});
        addBill(u"Streaming"_s, 18, 1599, {.nameOverride = u"Streaming, yearly"_s});
        addBill(u"Gym"_s, 5, 3900, {.isPaid = true});
        addBill(u"Insurance"_s, 28, 8900, {.priority = 2});
        addBill(u"Council rates"_s, 30, 21000, {.isOutside = true});
        visa = addBill(
            u"Visa"_s, 25, 5000,
            {.subtitle = u"rewards"_s, .outstandingBalanceCents = 240000, .balanceType = 0});
        carLoan = addBill(u"Car loan"_s, 12, 32000,
                          {.outstandingBalanceCents = 1150000, .balanceType = 1});
        storeCard =
            addBill(u"Store card"_s, 3, 2500, {.outstandingBalanceCents = 45000, .paymentMode = 1});

        using engine::MathSource;
        using engine::RuleType;
        addRule(visa, RuleType::minimum, MathSource::netBalance, 5000);
        addRule(carLoan, RuleType::minimum, MathSource::netBalance, 32000);
        addRule(storeCard, RuleType::math, MathSource::totalIncome);
        addRule(storeCard, RuleType::minimum, MathSource::totalIncome, 2500);
        addRule(visa, RuleType::remainingBalance, MathSource::netBalance);

        gifts = addMiscItem(u"Gifts"_s, 5000);
        addMiscItem(u"Clothes"_s, 12000);
        addMiscItem(u"Books"_s, 3000, false);
    }

    // A rule at the end of the list; a math rule takes 10% plus $10.00.
    void addRule(qint64 billId, engine::RuleType type, engine::MathSource source,
                 std::optional<qint64> minimumCents = {}) {
        PaymentRulesCompanion rule = PaymentRulesCompanion::insert(planId, billId, qint64(source),
                                                                   qint64(type), nextRuleOrder++);
        rule.minimumAmountCents = minimumCents;
        if (type == engine::RuleType::math) {
            rule.multiplier = 0.10;
            rule.additionCents = 1000;
        }
        await(settingsDao.addPaymentRule(rule));
    }

    // The dashboard with every part of the month on screen.
    void startShowingEverything() {
        start();
        ASSERT_TRUE(shows([](const MonthData& data) { return data.bills.size() == 12; }));
        LedgerTable* ledger = screen->findChild<LedgerTable*>();
        // The bill paid outside the month's money stays out of the ledger.
        ASSERT_TRUE(spinUntil([&] {
            return ledger->blocks().size() == 3 && ledger->billRows().size() == 11 &&
                   ledger->importantRows().size() == 2 && ledger->notableRows().size() == 2;
        }));
    }

    // Opens the settings dialog from the top bar, with every bill's result lines expanded.
    void openSettings() {
        QTest::mouseClick(find<QWidget>(u"settingsButton"_s), Qt::LeftButton);
        SettingsOverlay* overlay = nullptr;
        ASSERT_TRUE(spinUntil([&] { return (overlay = screen->findChild<SettingsOverlay*>()); }));
        SettingsDialog* dialog = overlay->dialog();
        ASSERT_TRUE(spinUntil([&] { return dialog->rulesEditor()->rows().size() == 5; }));
        for (const qint64 bill : {visa, carLoan, storeCard}) {
            BillResultRow* row = nullptr;
            ASSERT_TRUE(
                spinUntil([&] { return (row = dialog->paymentResults()->row(bill)) != nullptr; }));
            if (!row->isExpanded()) {
                row->line()->tap();
            }
            ASSERT_TRUE(spinUntil([&] { return row->isExpanded() && row->steps()->isVisible(); }));
        }
    }

    void openOutstandingBalances() {
        QTest::mouseClick(find<QWidget>(u"outstandingBlock"_s), Qt::LeftButton);
        ASSERT_TRUE(spinUntil([&] { return screen->findChild<OutstandingOverlay*>() != nullptr; }));
    }
};

// Walks everything a screen reader reaches from the window, with each overlay open in turn. The
// walk must reach the named controls deep in each part, so that it cannot pass by stopping short.
TEST_F(ScreenReaderTest, EveryControlHasANameAndNoLabelPosesAsOne) {
    const struct {
        const char* shown;
        std::function<void()> open;
        QStringList reached;
    } cases[] = {
        {"dashboard",
         [] {},
         {u"Settings"_s, u"Charge, Groceries"_s, u"Amount, Paycheck #3"_s,
          u"Charge, Birthday present"_s, u"Due day, Council rates"_s, u"Amount, Books"_s}},
        {"settings dialog",
         [&] { openSettings(); },
         {u"Buffer amount"_s, u"Type, rule 3 (Store card)"_s, u"Hide steps, Store card"_s}},
        {"outstanding balances",
         [&] { openOutstandingBalances(); },
         {u"Outstanding balances"_s, u"Credit, Visa $2,400.00"_s, u"Loan, Car loan $11,500.00"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        startShowingEverything();
        c.open();
        const Walk walk(screen.get());
        EXPECT_TRUE(walk.faults.isEmpty()) << walk.faults.join(u'\n').toStdString();
        for (const QString& name : c.reached) {
            EXPECT_TRUE(walk.controlNames.contains(name)) << name.toStdString();
        }
    }
}

// A cell reads as the text it shows, under a name that says which field of which row it is.
TEST_F(ScreenReaderTest, ACellReadsAsTheTextItShows) {
    startShowingEverything();
    LedgerTable* ledger = screen->findChild<LedgerTable*>();
    auto* misc = find<MiscSpendCard>(u"miscSpendCard"_s);
    const struct {
        const char* what;
        std::function<InlineEditCell*()> cell;
        QString name, shown;
    } cases[] = {
        {"opening balance", [&] { return ledger->openingBalanceCell(); }, u"Opening balance"_s,
         u"$2,500.00"_s},
        {"item charge",
         [&] { return ledger->block(firstPaycheck)->itemRow(groceries)->chargeCell(); },
         u"Charge, Groceries"_s, u"-$184.50"_s},
        {"bill charge", [&] { return ledger->billRow(rent)->chargeCell(); }, u"Charge, Rent"_s,
         u"-$1,800.00"_s},
        {"misc amount",
         [&] { return misc->row(gifts)->findChild<InlineEditCell*>(u"miscAmount"_s); },
         u"Amount, Gifts"_s, u"$50.00"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        InlineEditCell* cell = c.cell();
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->displayText(), c.shown);
        EXPECT_EQ(heardText(cell), c.shown);
        EXPECT_EQ(accessibleName(cell), c.name);

        // Open, its editor answers to the same name.
        ASSERT_TRUE(openCell(cell));
        EXPECT_EQ(accessibleName(cell->editor()), c.name);
        QTest::keyClick(cell->editor(), Qt::Key_Escape);
    }
}

// The walk itself: a small window with one fault of each kind is caught, each by its place.
TEST(ScreenReaderWalkTest, FindsWhatIsShownButNotHeardAndWhatIsNotExplained) {
    QWidget window;
    window.setObjectName(u"window"_s);
    auto* layout = new QVBoxLayout(&window);
    auto* namedOver = new QLabel(u"$12.00"_s, &window);
    namedOver->setObjectName(u"namedLabel"_s);
    namedOver->setAccessibleName(u"Balance, Rent"_s);
    auto* bare = new FigureLabel(&window);
    bare->setObjectName(u"bareFigure"_s);
    bare->setText(u"$5.00"_s);
    bare->setAccessibleName(u"$5.00"_s);
    auto* plain = new QLabel(u"-$7.50"_s, &window);
    plain->setObjectName(u"plainFigure"_s);
    auto* tag = new TagButton({}, &window);
    tag->setObjectName(u"unexplainedTag"_s);
    tag->setAccessibleName(u"Status, Rent"_s);
    tag->setLook({.text = u"auto"_s,
                  .colour = Qt::green,
                  .outlined = true,
                  .font = TagButton::tagFont(),
                  .textAlign = Qt::AlignCenter});
    auto* explained = new TagButton({}, &window);
    explained->setObjectName(u"explainedTag"_s);
    explained->setAccessibleName(u"Kind, Gifts"_s);
    explained->setLook({.text = u"recurring"_s,
                        .colour = Qt::green,
                        .outlined = true,
                        .font = TagButton::tagFont(),
                        .textAlign = Qt::AlignCenter});
    explained->setToolTip(u"Recurring"_s);
    for (QWidget* widget : {static_cast<QWidget*>(namedOver), static_cast<QWidget*>(bare),
                            static_cast<QWidget*>(plain), static_cast<QWidget*>(tag),
                            static_cast<QWidget*>(explained)}) {
        layout->addWidget(widget);
    }
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    const Walk walk(&window);
    const auto caught = [&](const QString& fault, const QString& place) {
        return std::any_of(walk.faults.begin(), walk.faults.end(), [&](const QString& line) {
            return line.startsWith(fault) && line.endsWith(u"window/"_s + place);
        });
    };
    EXPECT_TRUE(caught(u"shows \u201c$12.00\u201d that is never heard"_s, u"namedLabel"_s))
        << walk.faults.join(u'\n').toStdString();
    EXPECT_TRUE(caught(u"a figure for a name"_s, u"bareFigure"_s));
    EXPECT_TRUE(caught(u"a figure without its field"_s, u"plainFigure"_s));
    EXPECT_TRUE(caught(u"not explained"_s, u"unexplainedTag"_s));
    EXPECT_FALSE(caught(u"not explained"_s, u"explainedTag"_s));
}

}  // namespace
