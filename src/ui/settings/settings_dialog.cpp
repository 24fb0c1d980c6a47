#include "ui/settings/settings_dialog.h"

#include <QDialog>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/theme.h"
#include "ui/widgets/labels.h"

using namespace Qt::StringLiterals;

void showSettingsModal(QWidget* context, const MonthData& /*data*/,
                       std::function<void()> onDataChanged) {
    auto* dialog = new QDialog(context->window());
    dialog->setObjectName(u"settingsDialog"_s);
    dialog->setWindowTitle(u"Settings"_s);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(makeLabel(u"SETTINGS"_s, theme::textLabel, 10, dialog));
    auto* close = new QPushButton(u"Close"_s, dialog);
    close->setObjectName(u"settingsClose"_s);
    layout->addWidget(close, 0, Qt::AlignRight);
    QObject::connect(close, &QPushButton::clicked, dialog,
                     [dialog, onDataChanged = std::move(onDataChanged)] {
                         dialog->accept();
                         if (onDataChanged) {
                             onDataChanged();
                         }
                     });
    dialog->open();
}
