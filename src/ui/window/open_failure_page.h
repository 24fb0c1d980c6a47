#pragma once

#include <QWidget>
#include <functional>

#include "database/database_error.h"

class QLabel;
class QPushButton;
class WrappingText;

// What the dashboard shows when the budget file cannot be opened: what happened, the file's
// path and the whole reason, selectable. When another program holds the file, the cause passes,
// and a "Try again" button opens it again.
class OpenFailurePage : public QWidget {
    Q_OBJECT

public:
    explicit OpenFailurePage(std::function<void()> onTryAgain, QWidget* parent = nullptr);

    void showFailure(FailureCause cause, const QString& filePath, const QString& reason);

private:
    QLabel* _title = nullptr;
    WrappingText* _details = nullptr;
    QPushButton* _tryAgain = nullptr;
};
