#include "ui/window/open_failure_page.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/common/labels.h"
#include "ui/common/theme.h"
#include "ui/common/wrapping_text.h"

using namespace Qt::StringLiterals;

OpenFailurePage::OpenFailurePage(std::function<void()> onTryAgain, QWidget* parent)
    : QWidget(parent) {
    setObjectName(u"openFailurePage"_s);

    auto* column = new QWidget(this);
    column->setMaximumWidth(640);
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(12);

    _title = makeLabel({}, theme::textPrimary, 13, column, QFont::DemiBold);
    _title->setObjectName(u"openFailureTitle"_s);
    _title->setWordWrap(true);
    columnLayout->addWidget(_title);

    _details = new WrappingText(theme::textLabel, 10, column);
    _details->setObjectName(u"openFailureDetails"_s);
    _details->setAccessibleName(u"Details"_s);
    columnLayout->addWidget(_details);

    _tryAgain = new QPushButton(u"Try again"_s, column);
    _tryAgain->setObjectName(u"tryAgain"_s);
    _tryAgain->setAccessibleName(u"Try again"_s);
    _tryAgain->setCursor(Qt::PointingHandCursor);
    setTextColour(_tryAgain, theme::accentGreen);
    connect(_tryAgain, &QPushButton::clicked, this, [onTryAgain = std::move(onTryAgain)] {
        if (onTryAgain) {
            onTryAgain();
        }
    });
    columnLayout->addWidget(_tryAgain, 0, Qt::AlignLeft);

    // The column keeps to the middle, at most 640 wide.
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(column, 4);
    row->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    layout->addLayout(row);
    layout->addStretch(1);
}

void OpenFailurePage::showFailure(FailureCause cause, const QString& filePath,
                                  const QString& reason) {
    const bool locked = cause == FailureCause::locked;
    _title->setText(locked ? u"Another program is using the budget file."_s
                           : u"The budget file could not be opened."_s);
    QString details = QDir::toNativeSeparators(filePath) + u"\n\n"_s + reason;
    if (locked) {
        details += u"\n\nClose the other program, or wait until it is done, then try again."_s;
    }
    _details->setPlainText(details);
    _tryAgain->setVisible(locked);
}
