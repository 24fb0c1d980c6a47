// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of any Qt Widgets program: a window of the program's size with one label, which the
// start measurements compare the program with.

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("empty window"));
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("An empty Qt window")));
    window.resize(1280, 800);
    window.show();
    return QApplication::exec();
}
