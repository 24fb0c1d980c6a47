// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/paper.h"

#include <gtest/gtest.h>

#include <QPageSize>

using namespace Qt::StringLiterals;

// Checks which paper and page layout are chosen for a locale. Each locale name is turned into a
// QLocale and given to sheetPageLayout, whose result must have the expected size, stand upright
// and leave a left margin. Language does not decide: fr_CA gets Letter, fr_FR gets A4.
TEST(Paper, LetterWhereTheLocalePrintsOnIt) {
    const struct {
        const char* locale;
        QPageSize::PageSizeId paper;
    } cases[] = {
        {"en_US", QPageSize::Letter}, {"es_US", QPageSize::Letter}, {"en_CA", QPageSize::Letter},
        {"fr_CA", QPageSize::Letter}, {"es_MX", QPageSize::Letter}, {"en_GB", QPageSize::A4},
        {"de_DE", QPageSize::A4},     {"fr_FR", QPageSize::A4},     {"ja_JP", QPageSize::A4},
        {"C", QPageSize::A4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        const QPageLayout layout = sheet::sheetPageLayout(QLocale(QString::fromLatin1(c.locale)));
        EXPECT_EQ(layout.pageSize().id(), c.paper);
        EXPECT_EQ(layout.orientation(), QPageLayout::Portrait);
        EXPECT_GT(layout.margins(QPageLayout::Millimeter).left(), 0);
    }
}
