// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/settings_dao.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include "database/app_database.h"
#include "database/month_dao.h"
#include "database/month_data_reader.h"
#include "database/recorded_change.h"
#include "database/tables.h"
#include "database_test_support.h"

using namespace Qt::StringLiterals;

namespace {

QList<std::pair<qint64, qint64>> idsAndOrders(const QList<PaymentRule>& rules) {
    QList<std::pair<qint64, qint64>> result;
    for (const auto& rule : rules) {
        result.append({rule.id, rule.sortOrder});
    }
    return result;
}

class SettingsDaoTest : public ::testing::Test {
protected:
    qint64 addRule(qint64 monthPlanId, qint64 sortOrder, qint64 billId = 1) {
        return await(_rules.addPaymentRule(
            PaymentRulesCompanion::insert(monthPlanId, billId, 0, 0, sortOrder)));
    }

    // Watches month 1's rules; every delivery lands in _deliveries.
    void watchMonth1() {
        _rules.watchPaymentRules(
            1, &_owner, [this](const QList<PaymentRule>& rules) { _deliveries.append(rules); });
        settle();
    }

    void settle() {
        await(_db.run([](SQLite::Database&) {}));
        QCoreApplication::processEvents();
    }

    QTemporaryDir _dir;
    AppDatabase _db{_dir.filePath(u"tally_nest.sqlite"_s)};
    SettingsDao _rules{_db};
    QObject _owner;
    QList<QList<PaymentRule>> _deliveries;
};

TEST_F(SettingsDaoTest, WatchedRulesFollowAddUpdateAndDelete) {
    watchMonth1();
    ASSERT_EQ(_deliveries.size(), 1);
    EXPECT_TRUE(_deliveries.last().isEmpty());

    auto change = PaymentRulesCompanion::insert(1, 5, 2, 1, 3);
    change.minimumAmountCents = std::optional<qint64>(5000);
    change.multiplier = std::optional<double>(1.5);
    const qint64 first = await(_rules.addPaymentRule(change));
    settle();
    ASSERT_EQ(_deliveries.size(), 2);
    EXPECT_EQ(_deliveries.last(),
              (QList<PaymentRule>{{first, 1, 5, 2, 1, 5000, 1.5, std::nullopt, 3}}));

    // Another month's rule never shows; a lower sort order comes first.
    addRule(2, 0);
    const qint64 second = addRule(1, 0);
    settle();
    using Rules = QList<std::pair<qint64, qint64>>;
    EXPECT_EQ(idsAndOrders(_deliveries.last()), (Rules{{second, 0}, {first, 3}}));

    PaymentRulesCompanion update;
    update.additionCents = std::optional<qint64>(250);
    update.multiplier = std::optional<double>();
    EXPECT_EQ(await(_rules.updatePaymentRule(first, update)), 1);
    EXPECT_EQ(await(_rules.updatePaymentRule(999, update)), 0);
    settle();
    EXPECT_EQ(_deliveries.last().last(),
              (PaymentRule{first, 1, 5, 2, 1, 5000, std::nullopt, 250, 3}));

    EXPECT_EQ(await(_rules.deletePaymentRule(second)), 1);
    EXPECT_EQ(await(_rules.deletePaymentRule(second)), 0);
    settle();
    EXPECT_EQ(idsAndOrders(_deliveries.last()), (Rules{{first, 3}}));

    // A change set without the bill fails its check and writes nothing.
    PaymentRulesCompanion noBill;
    noBill.monthPlanId = 1;
    noBill.mathSource = 0;
    noBill.ruleType = 0;
    noBill.sortOrder = 4;
    const auto invalid = failureAs<InvalidDataError>(_rules.addPaymentRule(noBill));
    ASSERT_TRUE(invalid.has_value());
    EXPECT_NE(std::string(invalid->what()).find("billDefinitionId"), std::string::npos)
        << invalid->what();
    EXPECT_EQ(rowCount(_db, u"payment_rules"_s), 2);
}

TEST_F(SettingsDaoTest, SwapExchangesTheTwoSortOrdersAndDeliversOnce) {
    const qint64 a = addRule(1, 0);
    const qint64 b = addRule(1, 1);
    const qint64 c = addRule(1, 2);
    watchMonth1();
    ASSERT_EQ(_deliveries.size(), 1);
    using Rules = QList<std::pair<qint64, qint64>>;

    struct Case {
        const char* name;
        qint64 idA, sortOrderA, idB, sortOrderB;
        Rules expected;
    };
    const Case cases[] = {
        {"first two", a, 0, b, 1, {{b, 0}, {a, 1}, {c, 2}}},
        // Orders read before another change are written exactly as passed.
        {"stale orders", c, 7, a, 9, {{b, 0}, {a, 7}, {c, 9}}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const auto before = _deliveries.size();
        StatementLog log;
        log.install(_db);
        await(_rules.swapRuleOrder(testCase.idA, testCase.sortOrderA, testCase.idB,
                                   testCase.sortOrderB));
        log.remove(_db);
        settle();
        ASSERT_EQ(_deliveries.size(), before + 1);
        EXPECT_EQ(idsAndOrders(_deliveries.last()), testCase.expected);
        // Only the two rows, inside one transaction; the watch reads once, after the commit.
        const QStringList entries = log.entries();
        ASSERT_EQ(entries.size(), 5) << entries.join(u", "_s).toStdString();
        EXPECT_TRUE(entries[0].startsWith(u"BEGIN"_s));
        EXPECT_EQ(entries.mid(1, 2),
                  (QStringList{u"UPDATE payment_rules"_s, u"UPDATE payment_rules"_s}));
        EXPECT_TRUE(entries[3].startsWith(u"COMMIT"_s));
        EXPECT_EQ(entries[4], u"SELECT payment_rules"_s);
    }

    // Two rules with the same order: nothing visible changes.
    PaymentRulesCompanion sameOrder;
    sameOrder.sortOrder = 7;
    await(_rules.updatePaymentRule(c, sameOrder));
    settle();
    const auto beforeSwap = _deliveries.last();
    await(_rules.swapRuleOrder(c, 7, a, 7));
    settle();
    EXPECT_EQ(_deliveries.last(), beforeSwap);
}

TEST_F(SettingsDaoTest, FailedSwapKeepsBothOrdersAndDeliversNothing) {
    const qint64 a = addRule(1, 0);
    const qint64 b = addRule(1, 1);
    // Refuses any change to rule b, so the swap fails after rule a was updated.
    await(_db.run([b](SQLite::Database& c) {
        c.exec("CREATE TRIGGER refuse_b BEFORE UPDATE ON payment_rules WHEN OLD.id = " +
               std::to_string(b) + " BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    }));
    watchMonth1();
    ASSERT_EQ(_deliveries.size(), 1);

    const auto error = failureAs<DatabaseError>(_rules.swapRuleOrder(a, 0, b, 1));
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(std::string(error->what()).find("refused"), std::string::npos);
    settle();
    EXPECT_EQ(_deliveries.size(), 1);
    using Rules = QList<std::pair<qint64, qint64>>;
    const auto rules = await(_db.run([](SQLite::Database& c) {
        QList<PaymentRule> rows;
        SQLite::Statement query(c, R"(SELECT * FROM "payment_rules" ORDER BY "id";)");
        while (query.executeStep()) {
            rows.append(readPaymentRule(query));
        }
        return rows;
    }));
    EXPECT_EQ(idsAndOrders(rules), (Rules{{a, 0}, {b, 1}}));
}

TEST_F(SettingsDaoTest, RulesNamingABillThatIsGoneAreStillDelivered) {
    // Files written before deleting a bill took its rules with it may hold such rules.
    const qint64 rule = addRule(1, 0, 4242);
    watchMonth1();
    ASSERT_EQ(_deliveries.size(), 1);
    ASSERT_EQ(_deliveries.last().size(), 1);
    EXPECT_EQ(_deliveries.last()[0].id, rule);
    EXPECT_EQ(_deliveries.last()[0].billDefinitionId, 4242);
}

}  // namespace

namespace {

TEST_F(SettingsDaoTest, RemainingBalanceRulesTakeTheBillOrderInTheirOwnPlacesAsOneChange) {
    // Month 1: minimums of bills 7 and 8 at 0 and 3, remaining-balance rules of bills 7, 8 and
    // 9 at 1, 4 and 6 (a bill 9 not listed), and one of month 2.
    const auto add = [this](qint64 month, qint64 bill, qint64 type, qint64 sortOrder) {
        return await(
            _rules.addPaymentRule(PaymentRulesCompanion::insert(month, bill, 0, type, sortOrder)));
    };
    const qint64 min7 = add(1, 7, 0, 0);
    const qint64 rest7 = add(1, 7, 2, 1);
    const qint64 min8 = add(1, 8, 0, 3);
    const qint64 rest9 = add(1, 9, 2, 4);
    const qint64 rest8 = add(1, 8, 2, 6);
    const qint64 other = add(2, 8, 2, 2);
    // The inserts' own records arrive first.
    settle();
    QList<RecordedChange> recorded;
    QObject::connect(&_db, &AppDatabase::changeRecorded, &_owner,
                     [&recorded](const RecordedChange& change) { recorded.append(change); });

    EXPECT_EQ(await(_rules.orderRemainingBalanceRules(1, {8, 7}, _db.fileGeneration())), 3);
    settle();
    const auto month1 =
        await(_db.run([](SQLite::Database& db) { return selectPaymentRules(db, 1); }));
    EXPECT_EQ(idsAndOrders(month1), (QList<std::pair<qint64, qint64>>{
                                        {min7, 0}, {rest8, 1}, {min8, 3}, {rest7, 4}, {rest9, 6}}));
    EXPECT_EQ(idsAndOrders(
                  await(_db.run([](SQLite::Database& db) { return selectPaymentRules(db, 2); }))),
              (QList<std::pair<qint64, qint64>>{{other, 2}}));
    // One write, so one step to take back.
    EXPECT_EQ(recorded.size(), 1);

    // Already in that order: nothing moves.
    EXPECT_EQ(await(_rules.orderRemainingBalanceRules(1, {8, 7}, _db.fileGeneration())), 0);
}

// An order worked out from one file names that file's rows: once another file is at the path,
// the same ids mean other rows, and the write moves nothing there.
TEST_F(SettingsDaoTest, AnOrderWorkedOutFromAFileReplacedSinceMovesNothingInTheNewOne) {
    const auto add = [this](qint64 bill, qint64 sortOrder) {
        return await(
            _rules.addPaymentRule(PaymentRulesCompanion::insert(1, bill, 0, 2, sortOrder)));
    };
    const qint64 rest7 = add(7, 0);
    const qint64 rest8 = add(8, 1);
    settle();
    const quint64 shown = _db.fileGeneration();
    // Another program puts a copy at the path: the same rows, but another file.
    const QString path = _dir.filePath(u"tally_nest.sqlite"_s);
    const QString incoming = _dir.filePath(u"incoming.sqlite"_s);
    ASSERT_TRUE(QFile::copy(path, incoming));
    ASSERT_EQ(
        ::rename(QFile::encodeName(incoming).constData(), QFile::encodeName(path).constData()), 0);
    _db.checkForOutsideChanges();
    ASSERT_TRUE(spinUntil([&] { return _db.fileGeneration() != shown; }));

    const auto error =
        failureAs<FileReplacedError>(_rules.orderRemainingBalanceRules(1, {8, 7}, shown));
    ASSERT_TRUE(error.has_value());
    const auto month1 = [this] {
        return idsAndOrders(
            await(_db.run([](SQLite::Database& db) { return selectPaymentRules(db, 1); })));
    };
    EXPECT_EQ(month1(), (QList<std::pair<qint64, qint64>>{{rest7, 0}, {rest8, 1}}));

    // Worked out again from the file now at the path, it goes through.
    EXPECT_EQ(await(_rules.orderRemainingBalanceRules(1, {8, 7}, _db.fileGeneration())), 2);
    EXPECT_EQ(month1(), (QList<std::pair<qint64, qint64>>{{rest8, 0}, {rest7, 1}}));
}

}  // namespace
