#include "FirstScreen.h"
#include "ScreenCode.h"
#include "StartScreen.h"

#include <QFile>
#include <QMainWindow>
#include <QRegularExpression>
#include <QTest>

namespace {

// The code with what follows from the fonts of the machine left out: sizes
// and the fonts themselves.
QString withoutFontSizes(QString code)
{
    static const QRegularExpression sizes(
        QStringLiteral("(setMinimumSize|setMaximumSize|setGeometry|resize)\\([^)]*\\)"));
    static const QRegularExpression fonts(QStringLiteral("f\\.fromString\\([^;]*\\);"));
    code.replace(sizes, QStringLiteral("\\1(...)"));
    code.replace(fonts, QStringLiteral("f.fromString(...);"));
    return code;
}

} // namespace

class TestStartScreen : public QObject
{
    Q_OBJECT

private slots:
    void committedScreenIsTheWindows();
    void builtScreenIsTheCommittedOne();
};

// The start-up floor shows the editor's first screen: the committed code is
// what vz_make_start_floor writes from the window now.
void TestStartScreen::committedScreenIsTheWindows()
{
    QFile committed(QStringLiteral(VZ_BENCH_DIR "/StartScreen.cpp"));
    QVERIFY(committed.open(QIODevice::ReadOnly));
    const QString code = QString::fromUtf8(committed.readAll());

    const QTemporaryDir dir;
    QuietPrompts prompts;
    const std::unique_ptr<MainWindow> window = StartFirstScreen(prompts, dir);
    QVERIFY(window);
    QCOMPARE(prompts.messages, QStringList());
    const QString now = ScreenCode::Write(window.get());
    if (withoutFontSizes(now) != withoutFontSizes(code)) {
        const QStringList a = withoutFontSizes(now).split(u'\n');
        const QStringList b = withoutFontSizes(code).split(u'\n');
        qsizetype line = 0;
        while (line < a.size() && line < b.size() && a.at(line) == b.at(line)) {
            ++line;
        }
        QFAIL(qPrintable(QStringLiteral("bench/StartScreen.cpp differs from the window's first "
                                        "screen from line %1 (window: \"%2\", file: \"%3\"); "
                                        "write it again with vz_make_start_floor")
                             .arg(line + 1)
                             .arg(a.value(line), b.value(line))));
    }
}

// What the floor builds is the screen its code describes: written again from
// the floor's own window, it gives the same code.
void TestStartScreen::builtScreenIsTheCommittedOne()
{
    QFile committed(QStringLiteral(VZ_BENCH_DIR "/StartScreen.cpp"));
    QVERIFY(committed.open(QIODevice::ReadOnly));
    const QString code = QString::fromUtf8(committed.readAll());

    QMainWindow floor;
    BuildStartScreen(floor);
    floor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&floor));
    QApplication::processEvents();
    QCOMPARE(withoutFontSizes(ScreenCode::Write(&floor)), withoutFontSizes(code));
    QVERIFY(code.count(QStringLiteral(" = new ")) > 100);
}

QTEST_MAIN(TestStartScreen)
#include "tst_startscreen.moc"
