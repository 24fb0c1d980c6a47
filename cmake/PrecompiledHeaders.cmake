# SPDX-License-Identifier: GPL-3.0-or-later
# Qt's and the standard library's headers cost most of the compile time of a file of ours. Each
# target parses them once, into a precompiled header, instead of once per source file. The
# lists hold only what many files of that layer include anyway, so a file sees nothing it would
# not have seen; a header it needs it still includes itself.

set(TALLYNEST_CORE_PCH
    <algorithm> <array> <functional> <limits> <memory> <optional> <stdexcept> <utility>
    <QDate> <QDateTime> <QDir> <QFileInfo> <QFuture> <QHash> <QList> <QObject> <QSet>
    <QString> <QStringList>
    <SQLiteCpp/Database.h> <SQLiteCpp/Statement.h>)

set(TALLYNEST_WIDGETS_PCH
    ${TALLYNEST_CORE_PCH}
    <QAccessible> <QAccessibleWidget> <QApplication> <QColor> <QEvent> <QHBoxLayout> <QKeyEvent>
    <QLabel> <QMouseEvent> <QPainter> <QPointer> <QScrollArea> <QTimer> <QVBoxLayout> <QWidget>)

set(TALLYNEST_TEST_PCH <gtest/gtest.h> <QTemporaryDir>)

# Gives `target` the precompiled header of its kind: CORE for code without widgets, WIDGETS for
# the window's code, and either with TESTS for a test program.
function(tallynest_precompile target kind)
    set(headers ${TALLYNEST_${kind}_PCH})
    if("TESTS" IN_LIST ARGN)
        list(APPEND headers ${TALLYNEST_TEST_PCH})
    endif()
    target_precompile_headers(${target} PRIVATE ${headers})
endfunction()
