#include "controls/uctUDText.h"
#include "helper_pagewindow.h"
#include "pages/RecordPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace vz4;

// Every control of every page shows a field of the user file and follows that
// field's rule, or is one of the few that choose, filter or number the
// records; and every field a user can change has a control.
class TestFieldBinding : public QObject
{
    Q_OBJECT

private slots:
    void everyControlShowsAField_data() { addEditions(); }
    void everyControlShowsAField();
    void numericFieldsTakeTheirFieldsRange_data() { addEditions(); }
    void numericFieldsTakeTheirFieldsRange();
};

namespace {

// The controls that show no field, by objectName, each with why.
struct Unbound
{
    const char *pattern;
    const char *why;
};
const Unbound kUnbound[] = {
    {R"(ckWrite\(\d+\))", "chooses whether the page's table is written"},
    {R"(txt\w+Index)", "the number of the record chosen in the list"},
    {R"(txt\w+Filter)", "filters the page's list"},
    {R"(cmbCountryInfo)", "the list of the country page: chooses the record"},
    {R"(txtCityName)", "the city frame's hidden name box, which the page never reads"},
    {R"(txt(City|Man|Kisaki|Bunkaken)No)", "the number of the record shown"},
};

bool isUnbound(const QString &name)
{
    for (const Unbound &u : kUnbound) {
        if (QRegularExpression(QStringLiteral("^(%1)$").arg(QLatin1String(u.pattern)))
                .match(name)
                .hasMatch()) {
            return true;
        }
    }
    return false;
}

// The page's own controls: numeric fields, combo boxes, check boxes and text
// boxes, not the boxes that make up a numeric field or a combo box.
QList<QWidget *> pageControls(QWidget *window)
{
    QList<QWidget *> controls;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        const bool control = qobject_cast<uctUDText *>(w) || qobject_cast<QComboBox *>(w) ||
                             qobject_cast<QCheckBox *>(w) || qobject_cast<QLineEdit *>(w);
        QWidget *owner = w->parentWidget();
        const bool part =
            owner && (qobject_cast<uctUDText *>(owner) || qobject_cast<QComboBox *>(owner));
        if (control && !part && !w->objectName().isEmpty()) {
            controls.append(w);
        }
    }
    return controls;
}

// The field control shows, as the page that holds it bound it.
std::optional<FieldId> boundField(const QWidget *control)
{
    for (const QWidget *w = control; w; w = w->parentWidget()) {
        if (const auto *page = qobject_cast<const RecordPage *>(w)) {
            return page->boundField(control);
        }
    }
    return std::nullopt;
}

} // namespace

void TestFieldBinding::everyControlShowsAField()
{
    QFETCH(Sample::Edition, edition);
    PageWindow w;
    w.start(Sample::makeSample(edition));
    QSet<FieldId> shown;
    int controls = 0;
    for (QWidget *control : pageControls(w.window())) {
        const std::optional<FieldId> field = boundField(control);
        if (field) {
            shown.insert(*field);
            ++controls;
        } else {
            QVERIFY2(isUnbound(control->objectName()), qPrintable(control->objectName()));
        }
    }
    // The city page alone has 75 member fields.
    QVERIFY2(controls > 300, qPrintable(QString::number(controls)));
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        const FieldRule &rule = RuleOf(FieldId(i));
        if (rule.editable) {
            QVERIFY2(shown.contains(rule.id),
                     qPrintable(QStringLiteral("field %1 (%2) has no control")
                                    .arg(i)
                                    .arg(QLatin1String(rule.key))));
        }
    }
}

void TestFieldBinding::numericFieldsTakeTheirFieldsRange()
{
    QFETCH(Sample::Edition, edition);
    PageWindow w;
    w.start(Sample::makeSample(edition));
    const QList<uctUDText *> fields = w.window()->findChildren<uctUDText *>();
    QVERIFY(!fields.isEmpty());
    for (const uctUDText *field : fields) {
        const std::optional<FieldId> id = boundField(field);
        QVERIFY2(id.has_value(), qPrintable(field->objectName()));
        QCOMPARE(field->Min(), double(RuleOf(*id).min));
        QCOMPARE(field->Max(), double(RuleOf(*id).max));
    }
}

QTEST_MAIN(TestFieldBinding)
#include "tst_fieldbinding.moc"
