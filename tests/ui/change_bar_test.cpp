// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window/change_bar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include "support/test_support.h"
#include "ui/common/buttons/remove_button.h"

using namespace Qt::StringLiterals;

namespace {

// The bar over a page of rows, as the window lays it over the dashboard.
class ChangeBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&frame);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* top = new QLabel(u"message bar's place"_s, &frame);
        layout->addWidget(top);
        auto* content = new QWidget(&frame);
        auto* rows = new QVBoxLayout(content);
        for (int i = 0; i < 4; ++i) {
            rows->addWidget(new QLabel(u"row %1"_s.arg(i), content));
        }
        layout->addWidget(content, 1);
        bar = new ChangeBar(&frame, shownFor);
        bar->placeOver(content);
        frame.resize(420, 300);
        frame.show();
        QApplication::setActiveWindow(&frame);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    }

    QList<QPoint> rowPlaces() const {
        QList<QPoint> places;
        for (const QLabel* row : frame.findChildren<QLabel*>()) {
            if (!bar->isAncestorOf(row)) {
                places.append(row->mapTo(&frame, QPoint(0, 0)));
            }
        }
        return places;
    }

    // Short, so that waiting past it costs little; the waits past it are several times as long,
    // so that a bar that hides while in use has clearly done so.
    static constexpr std::chrono::milliseconds shownFor{300};
    static constexpr int beyondShownFor = int(shownFor.count()) * 4;

    QWidget frame;
    ChangeBar* bar = nullptr;
};

TEST_F(ChangeBarTest, ComesOverTheContentWithoutMovingAnyRow) {
    const QList<QPoint> before = rowPlaces();
    bar->showRemoval(u"Removed Groceries"_s, [] {});
    QCoreApplication::processEvents();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(rowPlaces(), before);
    // Over the content's top edge, across its width, and on top of what is there.
    const QWidget* content = frame.findChildren<QWidget*>(Qt::FindDirectChildrenOnly).at(1);
    EXPECT_EQ(bar->geometry().topLeft(), content->geometry().topLeft());
    EXPECT_EQ(bar->width(), content->width());
    const QWidget* atBar = frame.childAt(bar->geometry().center());
    EXPECT_TRUE(atBar == bar || bar->isAncestorOf(atBar));

    bar->hide();
    QCoreApplication::processEvents();
    EXPECT_EQ(rowPlaces(), before);

    // It follows the content when the window changes size.
    frame.resize(600, 320);
    ASSERT_TRUE(spinUntil([&] { return bar->width() == content->width(); }));
}

TEST_F(ChangeBarTest, StaysWhileThePointerOrTheFocusIsOnIt) {
    bar->showRemoval(u"Removed Groceries"_s, [] {});
    const QPointF inside(bar->rect().center());
    QEnterEvent enter(inside, bar->mapTo(&frame, inside), bar->mapToGlobal(inside));
    QCoreApplication::sendEvent(bar, &enter);
    QTest::qWait(beyondShownFor);
    EXPECT_TRUE(bar->isVisible());

    // Once the pointer leaves, it goes after its usual time.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(bar, &leave);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(spinUntil([&] { return !bar->isVisible(); }));

    bar->showNote(u"Undid: remove Groceries"_s);
    auto* close = bar->findChild<RemoveButton*>(u"changeBarClose"_s);
    ASSERT_NE(close, nullptr);
    close->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(close->hasFocus());
    QTest::qWait(beyondShownFor);
    EXPECT_TRUE(bar->isVisible());
}

}  // namespace
