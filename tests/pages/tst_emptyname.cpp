#include "helper_pagewindow.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>

using namespace vz4;

// The tables whose store skips unnamed records refuse a rename to an empty
// name; the region table stores an empty name as a 0 byte and takes it.
class TestEmptyName : public QObject
{
    Q_OBJECT

private slots:
    void renameToEmpty_data();
    void renameToEmpty();
    void controlCharactersStayOutOfNameBoxes();
};

void TestEmptyName::renameToEmpty_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("nameBox");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("refused");

    QTest::newRow("general") << "lstMan"
                             << "txtManName"
                             << "cmdNameChange" << true;
    QTest::newRow("queen") << "lstKisaki"
                           << "txtKisakiName"
                           << "cmdKisakiNameChange" << true;
    QTest::newRow("region") << "lstBunkaken"
                            << "txtBunkakenName"
                            << "cmdBunkakenChange" << false;
}

void TestEmptyName::renameToEmpty()
{
    QFETCH(QString, list);
    QFETCH(QString, nameBox);
    QFETCH(QString, button);
    QFETCH(bool, refused);
    PageWindow w;
    w.start(Sample::makeSample(Sample::Edition::Pk));
    auto *entries = w.find<QListWidget>(list);
    QVERIFY(w.find<QWidget>(button) != nullptr);
    entries->setCurrentRow(2);
    const QString before = entries->item(2)->text();

    w.type(nameBox, QStringLiteral("  "));
    w.click(button);
    if (refused) {
        QCOMPARE(w.prompts().messages,
                 QStringList{QStringLiteral("名前を空にすることはできません。")});
        QCOMPARE(entries->item(2)->text(), before);
    } else {
        QCOMPARE(w.prompts().messages, QStringList());
        QCOMPARE(entries->item(2)->text(), QString());
    }
}

void TestEmptyName::controlCharactersStayOutOfNameBoxes()
{
    // A name pasted with a tab, a line break, a 0 or a delete character
    // keeps only its other characters, in every name box.
    PageWindow w;
    w.start(Sample::makeSample(Sample::Edition::Pk));
    for (const char *name : {"txtManName", "txtKisakiName", "txtBunkakenName", "txtCityNameEdit",
                             "txtCountryName", "txtHeikaName"}) {
        auto *box = w.find<QLineEdit>(QString::fromLatin1(name));
        QVERIFY(box);
        box->clear();
        box->insert(QStringLiteral("A\tB\r\nC") + QChar(0) + QChar(0x7F) + QStringLiteral("D"));
        QCOMPARE(box->text(), QStringLiteral("ABCD"));
        QCOMPARE(box->cursorPosition(), 4);
    }
}

QTEST_MAIN(TestEmptyName)
#include "tst_emptyname.moc"
