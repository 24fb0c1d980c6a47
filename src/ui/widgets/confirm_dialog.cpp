#include "ui/widgets/confirm_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/theme.h"

using namespace Qt::StringLiterals;

namespace {

QPushButton* textButton(const QString& text, QRgb colour, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, QColor::fromRgba(colour));
    button->setPalette(palette);
    return button;
}

}  // namespace

ConfirmDialog::ConfirmDialog(const QString& title, const QString& content,
                             const QString& confirmText, QRgb confirmColour, QWidget* parent)
    : QDialog(parent) {
    setObjectName(u"confirmDialog"_s);
    setWindowTitle(title);
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 12);
    layout->setSpacing(12);

    auto* titleLabel = new QLabel(title, this);
    titleLabel->setObjectName(u"confirmTitle"_s);
    QFont titleFont = titleLabel->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    titleLabel->setFont(titleFont);
    layout->addWidget(titleLabel);

    if (!content.isEmpty()) {
        auto* contentLabel = new QLabel(content, this);
        contentLabel->setObjectName(u"confirmContent"_s);
        QPalette palette = contentLabel->palette();
        palette.setColor(QPalette::WindowText, QColor::fromRgba(theme::textLabel));
        contentLabel->setPalette(palette);
        layout->addWidget(contentLabel);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton* no = textButton(u"No"_s, theme::textLabel, this);
    no->setObjectName(u"confirmNo"_s);
    QPushButton* yes = textButton(confirmText, confirmColour, this);
    yes->setObjectName(u"confirmYes"_s);
    buttons->addWidget(no);
    buttons->addWidget(yes);
    layout->addLayout(buttons);

    connect(no, &QPushButton::clicked, this, &QDialog::reject);
    connect(yes, &QPushButton::clicked, this, &QDialog::accept);
    no->setDefault(true);
}

void ConfirmDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(theme::surfaceNavy));
}
