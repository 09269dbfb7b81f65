#include "helper_pagewindow.h"

#include <QTest>

using namespace vz4;

// A file that is loaded, shown and stored with every table checked, and
// nothing edited, keeps every byte. The sample's numbers lie inside their
// fields' ranges (one outside is stored at the bound it was shown at).
class TestStoreIdentity : public QObject
{
    Q_OBJECT

private slots:
    void everyTargetStoredUnedited_data();
    void everyTargetStoredUnedited();
};

void TestStoreIdentity::everyTargetStoredUnedited_data()
{
    QTest::addColumn<Sample::Edition>("edition");
    QTest::addColumn<quint32>("seed");
    QTest::newRow("plain") << Sample::Edition::Plain << 1u;
    QTest::newRow("pk") << Sample::Edition::Pk << 1u;
    QTest::newRow("plain, other filler") << Sample::Edition::Plain << 77u;
    QTest::newRow("pk, other filler") << Sample::Edition::Pk << 77u;
}

void TestStoreIdentity::everyTargetStoredUnedited()
{
    QFETCH(Sample::Edition, edition);
    QFETCH(quint32, seed);
    const Sample::SampleFile sample = Sample::makeSample(edition, seed);
    PageWindow w;
    w.start(sample);
    QVERIFY(w.prompts().messages.isEmpty());

    QVERIFY(w.store({0, 1, 2, 3, 4, 5, 6, 7, 8}));
    QCOMPARE(changedOffsets(sample.bytes, w.fileBytes()), QList<qint64>());
    QCOMPARE(w.fileBytes().size(), sample.bytes.size());
    // And again after the store's own reload and reselection.
    QVERIFY(w.store({0, 1, 2, 3, 4, 5, 6, 7, 8}));
    QCOMPARE(changedOffsets(sample.bytes, w.fileBytes()), QList<qint64>());
}

QTEST_MAIN(TestStoreIdentity)
#include "tst_storeidentity.moc"
