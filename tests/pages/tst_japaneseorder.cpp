#include "pages/JapaneseOrder.h"

#include <QTest>

using namespace vz4;

namespace {

QList<ListEntry> entriesOf(const QStringList &texts, int firstRecord)
{
    QList<ListEntry> entries;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        entries.append({texts.at(i), firstRecord + int(i)});
    }
    return entries;
}

QStringList textsOf(const QList<ListEntry> &entries)
{
    QStringList texts;
    for (const ListEntry &entry : entries) {
        texts << entry.text;
    }
    return texts;
}

QList<int> recordsOf(const QList<ListEntry> &entries)
{
    QList<int> records;
    for (const ListEntry &entry : entries) {
        records << entry.record;
    }
    return records;
}

} // namespace

class TestJapaneseOrder : public QObject
{
    Q_OBJECT

private slots:
    // Each load sorts the lists of the file again. Whatever the loads before
    // sorted, every list comes out in the order of its own texts, each entry
    // with its own record, equal texts in the order given.
    void everySortOrdersItsOwnEntries()
    {
        const QStringList cities = {QStringLiteral("ロンドン"), QStringLiteral("パリ"),
                                    QStringLiteral("アテネ"), QStringLiteral("パリ")};
        const QStringList sorted = {QStringLiteral("アテネ"), QStringLiteral("パリ"),
                                    QStringLiteral("パリ"), QStringLiteral("ロンドン")};
        QList<ListEntry> first = entriesOf(cities, 0);
        JapaneseOrder::sort(first);
        QCOMPARE(textsOf(first), sorted);
        QCOMPARE(recordsOf(first), (QList<int>{2, 1, 3, 0}));

        // The same texts standing for other records.
        QList<ListEntry> again = entriesOf(cities, 10);
        JapaneseOrder::sort(again);
        QCOMPARE(recordsOf(again), (QList<int>{12, 11, 13, 10}));

        // The same texts in another order, and lists in between.
        for (int k = 0; k < 6; ++k) {
            QList<ListEntry> other =
                entriesOf({QStringLiteral("い%1").arg(k), QStringLiteral("あ%1").arg(k)}, 100 * k);
            JapaneseOrder::sort(other);
            QCOMPARE(recordsOf(other), (QList<int>{100 * k + 1, 100 * k}));
        }
        QList<ListEntry> reversed =
            entriesOf({cities.at(3), cities.at(2), cities.at(1), cities.at(0)}, 20);
        JapaneseOrder::sort(reversed);
        QCOMPARE(textsOf(reversed), sorted);
        QCOMPARE(recordsOf(reversed), (QList<int>{21, 20, 22, 23}));

        // One text renamed.
        QStringList renamed = cities;
        renamed[0] = QStringLiteral("イスタンブール");
        QList<ListEntry> afterRename = entriesOf(renamed, 30);
        JapaneseOrder::sort(afterRename);
        QCOMPARE(recordsOf(afterRename), (QList<int>{32, 30, 31, 33}));

        QList<ListEntry> none;
        JapaneseOrder::sort(none);
        QVERIFY(none.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestJapaneseOrder)
#include "tst_japaneseorder.moc"
