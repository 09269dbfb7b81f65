#include "pages/ComboEntries.h"

#include <QComboBox>
#include <QTest>
#include <QWidget>

using namespace vz4;

class TestComboEntries : public QObject
{
    Q_OBJECT

private slots:
    // The page commits the record shown and shows the chosen one on each call
    // of the handler: every change of the choice or of the typed text calls it
    // once, and sees the change made.
    void eachChangeRunsTheHandlerOnce()
    {
        QWidget parent;
        ComboEntries list(QStringLiteral("cmbCountryInfo"), &parent);
        QList<std::pair<int, QString>> seen; // the selected row and the text at each call
        list.onSelectionChanged([&] {
            seen.append({list.currentRow(), list.combo()->currentText()});
        });
        const QList<ListEntry> entries = {
            {QStringLiteral("国A"), 0}, {QStringLiteral("国B"), 1}, {QStringLiteral("国C"), 2}};
        const auto expect = [&seen](int row, const QString &text) {
            const QList<std::pair<int, QString>> once = {{row, text}};
            QCOMPARE(seen, once);
            seen.clear();
        };

        list.setEntries(entries);
        QVERIFY(seen.isEmpty());
        list.setCurrentRow(1);
        expect(1, QStringLiteral("国B"));
        // An entry picked from the drop-down.
        list.combo()->setCurrentIndex(2);
        expect(2, QStringLiteral("国C"));
        list.combo()->setEditText(QStringLiteral("国"));
        expect(-1, QStringLiteral("国"));
        // The entry current before the text was typed over.
        list.setCurrentRow(2);
        expect(2, QStringLiteral("国C"));

        // A reload fills the same entries again and chooses the entry chosen
        // before: the page must show it again.
        list.setEntries(entries);
        QVERIFY(seen.isEmpty());
        list.setCurrentRow(2);
        expect(2, QStringLiteral("国C"));

        // Two countries of one name: choosing the other changes no text.
        list.setEntries({{QStringLiteral("国A"), 0}, {QStringLiteral("国A"), 5}});
        list.setCurrentRow(0);
        expect(0, QStringLiteral("国A"));
        list.setCurrentRow(1);
        expect(1, QStringLiteral("国A"));
        QCOMPARE(list.record(list.currentRow()), 5);
    }
};

QTEST_MAIN(TestComboEntries)
#include "tst_comboentries.moc"
