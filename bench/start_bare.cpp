// A bare Qt main window with five empty tabs, captioned as the editor's are:
// started, shown, and closed once it has been painted.

#include "CloseOnFirstPaint.h"

#include <QApplication>
#include <QMainWindow>
#include <QTabWidget>

using namespace vz4;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    auto *tabs = new QTabWidget(&window);
    for (const char *caption : {"都市データ", "武将データ", "その他", "その他2", "その他3"}) {
        tabs->addTab(new QWidget(tabs), QString::fromUtf8(caption));
    }
    window.setCentralWidget(tabs);
    window.resize(900, 640);
    window.show();
    const CloseOnFirstPaint closer(&window);
    return app.exec();
}
