#include "FieldBinding.h"
#include "FormControls.h"
#include "TableCatalogue.h"
#include "helper_pagewindow.h"
#include "uctUDText.h"

#include <QLabel>
#include <QTest>

// The field list of vz4cli gives each field the caption its page shows: the
// label beside each numeric field of every page reads as the catalogue's
// caption of that field.
class TestFieldCaptions : public QObject
{
    Q_OBJECT

private slots:
    void labelsAreTheCataloguesCaptions();
};

void TestFieldCaptions::labelsAreTheCataloguesCaptions()
{
    PageWindow w;
    w.start(Sample::makeSample(Sample::Edition::Pk));
    int compared = 0;
    for (const CatalogueTable &t : CatalogueTables()) {
        for (const CatalogueField &f : t.fields(Edition::Pk)) {
            // A single field beside its own label; the arrays of fields and
            // the coordinate pairs share one caption of their frame.
            if (f.kind != FieldKind::Number || f.key.contains(u'[') ||
                f.key.startsWith(QLatin1String("pos"))) {
                continue;
            }
            for (const uctUDText *field : w.window()->findChildren<uctUDText *>()) {
                if (BoundField(field) != f.id) {
                    continue;
                }
                const auto *label =
                    w.window()->findChild<QLabel *>(FormControls::labelFor(field->objectName()));
                if (!label) {
                    continue; // a field the page shows with its frame's caption
                }
                QCOMPARE(f.caption, label->text());
                ++compared;
            }
        }
    }
    // Most numeric fields stand beside a label of their own.
    QVERIFY2(compared >= 25, qPrintable(QString::number(compared)));
}

QTEST_MAIN(TestFieldCaptions)
#include "tst_fieldcaptions.moc"
