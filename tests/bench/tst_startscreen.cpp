#include "FirstScreen.h"
#include "ScreenCode.h"
#include "StartScreen.h"

#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QRegularExpression>
#include <QTest>

using namespace vz4;

namespace {

// The code with what follows from the machine and the run left out: sizes
// (a numeric field's size hints among them) and the fonts themselves, which
// follow the machine's fonts, and the temporary folder of the sample file (its
// path stands in "最近使ったファイル").
QString withoutFontSizes(QString code)
{
    static const QRegularExpression sizes(
        QStringLiteral("(setMinimumSize|setMaximumSize|setGeometry|resize)\\([^)]*\\)"));
    static const QRegularExpression fonts(QStringLiteral("f\\.fromString\\([^;]*\\);"));
    static const QRegularExpression sampleFolder(QRegularExpression::escape(QDir::tempPath()) +
                                                 QStringLiteral("/[^/\"]+/"));
    static const QRegularExpression hints(QStringLiteral("HintedWidget\\(\\d+, \\d+, \\d+, \\d+,"));
    code.replace(sizes, QStringLiteral("\\1(...)"));
    code.replace(hints, QStringLiteral("HintedWidget(...),"));
    code.replace(fonts, QStringLiteral("f.fromString(...);"));
    code.replace(sampleFolder, QStringLiteral("<temporary folder>/"));
    return code;
}

} // namespace

class TestStartScreen : public QObject
{
    Q_OBJECT

private slots:
    void committedScreensAreTheWindows();
    void builtScreensAreTheCommittedOnes();
};

namespace {

QString committedCode()
{
    QFile committed(QStringLiteral(VZ_BENCH_DIR "/StartScreen.cpp"));
    return committed.open(QIODevice::ReadOnly) ? QString::fromUtf8(committed.readAll()) : QString();
}

} // namespace

// The floors show the editor's screens: the committed code is what
// vz_make_start_floor writes from the window now.
void TestStartScreen::committedScreensAreTheWindows()
{
#ifdef Q_OS_WIN
    // The floor is written on Linux, whose collation (ICU's) puts Japanese
    // names in an order Windows' own does not: there the lists, and the
    // records their first entries show, differ.
    QSKIP("the floor holds the order of ICU's Japanese collation, which Windows lacks");
#endif
    const QString code = committedCode();
    QVERIFY(!code.isEmpty());
    const QTemporaryDir dir;
    QuietPrompts prompts;
    const std::unique_ptr<MainWindow> window = StartFirstScreen(prompts, dir);
    QVERIFY(window);
    const QString now = WriteStartScreens(window.get());
    QCOMPARE(prompts.messages, QStringList());
    QVERIFY(!now.isEmpty());
    if (withoutFontSizes(now) != withoutFontSizes(code)) {
        const QStringList a = withoutFontSizes(now).split(u'\n');
        const QStringList b = withoutFontSizes(code).split(u'\n');
        qsizetype line = 0;
        while (line < a.size() && line < b.size() && a.at(line) == b.at(line)) {
            ++line;
        }
        QFAIL(qPrintable(QStringLiteral("bench/StartScreen.cpp differs from the window's screens "
                                        "from line %1 (window: \"%2\", file: \"%3\"); write it "
                                        "again with vz_make_start_floor")
                             .arg(line + 1)
                             .arg(a.value(line), b.value(line))));
    }
}

// What the floors build is the screen their code describes: written again
// from the floors' own widgets, each function gives the same code.
void TestStartScreen::builtScreensAreTheCommittedOnes()
{
    const QString code = withoutFontSizes(committedCode());
    QVERIFY(code.count(QStringLiteral(" = new ")) > 100);
    const auto inCode = [&](const QString &function) {
        QVERIFY2(code.contains(withoutFontSizes(function)), qPrintable(function.left(200)));
    };
    for (const auto &[build, name] : {std::pair{&BuildStartScreen, "BuildStartScreen"},
                                      {&BuildFullScreen, "BuildFullScreen"}}) {
        QMainWindow floor;
        build(floor);
        floor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&floor));
        QApplication::processEvents();
        inCode(ScreenCode::Writer().window(&floor, QString::fromLatin1(name)));
    }
    for (int t = 1; t < kScreenTabs; ++t) {
        QWidget page;
        kBuildOpenedTab[size_t(t)](page);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QApplication::processEvents();
        inCode(ScreenCode::Writer().page(&page, QStringLiteral("BuildOpenedTab%1").arg(t)));
    }
}

QTEST_MAIN(TestStartScreen)
#include "tst_startscreen.moc"
