// Writes the floors' screens (bench/StartScreen.cpp) from the editor's window:
// vz_make_start_floor OUTPUT.cpp, run offscreen. Run it again after a change
// of the window or its pages; tests/bench checks that the committed file is
// what it writes.

#include "FirstScreen.h"
#include "StartScreen.h"

#include <QApplication>
#include <QFile>

#include <cstdio>

using namespace vz4;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: vz_make_start_floor OUTPUT.cpp\n");
        return 2;
    }
    const QTemporaryDir dir;
    QuietPrompts prompts;
    const std::unique_ptr<MainWindow> window = StartFirstScreen(prompts, dir);
    if (!window || !prompts.messages.isEmpty()) {
        std::fprintf(stderr, "the editor's window did not start on the sample\n");
        return 1;
    }
    const QString code = WriteStartScreens(window.get());
    if (code.isEmpty()) {
        std::fprintf(stderr, "a tab of the editor's window did not open\n");
        return 1;
    }
    QFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(code.toUtf8()) < 0 ||
        !out.flush()) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
