/*
 * Drives the numeric text field through the routes a user or a caller has: keys, input method,
 * clipboard, mouse, wheel, accessibility interface and setters. Input tests mostly build a
 * Fixture, bring the field to a start state, attach a signal spy and then compare text, value and
 * the number of Change signals. That number matters because a correction writes the text again and
 * so causes a nested pass, which raises Change itself. The repeat tests fire the field's timers by
 * hand, so they need no waiting, and one test runs on real time. Parsing, narrowing and display
 * formatting are also checked directly, through static functions.
 */
#include "controls/uctUDText.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QSignalSpy>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>
#include <limits>
#include <memory>

using namespace vz4;

namespace {

// A field on a shown window, sized so that the spinner is 24 px high.
struct Fixture
{
    // The order of these members matters, since each initialiser uses earlier ones: the field
    // needs the window, and the children are looked up in the field. The window owns the field, so
    // only the window is held by a smart pointer.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    uctUDText *field = new uctUDText(window.get());
    QLineEdit *text = field->findChild<QLineEdit *>(QStringLiteral("Text1"));
    QWidget *spinner = field->findChild<QWidget *>(QStringLiteral("UpDown1"));
    QTimer *timer1 = field->findChild<QTimer *>(QStringLiteral("Timer1"));
    QTimer *timer2 = field->findChild<QTimer *>(QStringLiteral("Timer2"));
    QTimer *timer3 = field->findChild<QTimer *>(QStringLiteral("Timer3"));

    Fixture()
    {
        // With a height of 24, y = 5 lies in the upper half of the spinner and y = 12 is exactly
        // its middle. The mouse tests rely on these numbers.
        field->setGeometry(10, 10, 80, 24);
        window->resize(200, 60);
        window->show();
        // The window is made active first, since a widget gets the keyboard focus only within the
        // active window.
        QApplication::setActiveWindow(window.get());
        text->setFocus();
    }
};

// QTimer's timeout cannot be emitted from outside the class, so it is invoked by name through the
// meta-object. The direct connection runs the connected slots before the call returns, so the
// caller can compare the result at once. The timer's own schedule is not touched, and the call
// works on a stopped timer too.
void FireTick(QTimer *timer)
{
    // Stands in for the timer's interval elapsing.
    QVERIFY(QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection));
}

// Types text key by key. Characters outside Latin-1 arrive as key events carrying the character,
// as the keyboard delivers them in a direct full-width input mode.
void TypeKeys(QLineEdit *edit, const QString &keys)
{
    for (const QChar c : keys) {
        // The split is at 0x80: ASCII characters go through keyClick, while the others carry their
        // text in the event because they have no key code of their own here.
        if (c.unicode() < 0x80) {
            QTest::keyClick(edit, c.toLatin1());
        } else {
            // Click sends a press and a release, so one character makes one input, as keyClick
            // does.
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

// Delivers the text in one piece as an input method does when a composition is confirmed, without
// any key event.
void CommitText(QLineEdit *edit, const QString &text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(edit, &event);
}

// Goes through the system clipboard and Ctrl+V, so the whole text arrives as a single change. That
// is why a pasted "900" is counted differently from a typed one. What the clipboard held before is
// replaced.
void Paste(QLineEdit *edit, const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
}

// Turns the wheel over the text box by delta (120 to a notch); whether the field took the turn.
bool TurnWheel(QLineEdit *edit, int delta)
{
    const QPointF at(5, 5);
    // The vertical angle delta alone carries the turn, and the pixel delta stays empty. A positive
    // delta turns the wheel up.
    QWheelEvent wheel(at, edit->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(edit, &wheel);
    return wheel.isAccepted();
}

// Notes every spin box the style is asked to draw.
class RecordingStyle : public QProxyStyle
{
public:
    // Called while the spinner paints itself. Recording happens before the call is passed on, so
    // the normal drawing still takes place.
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                            QPainter *painter, const QWidget *widget) const override
    {
        if (control == CC_SpinBox) {
            // The option is copied because the pointer is good only for the duration of the call,
            // while the tests look at it afterwards.
            spinBoxes.append(*qstyleoption_cast<const QStyleOptionSpinBox *>(option));
        }
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }

    // Mutable because drawComplexControl is const in QStyle and still has to append to the list.
    mutable QList<QStyleOptionSpinBox> spinBoxes;
};

} // namespace

// Each test that needs a widget builds its own, so values, timers and signal counts do not carry
// over from one row to the next.
class TestUctUDText : public QObject
{
    Q_OBJECT

private slots:
    void initialState();

    void textChangePass_data();
    void textChangePass();
    void narrowForm_data();
    void narrowForm();
    void numericTest_data();
    void numericTest();

    void setValueClamps_data();
    void setValueClamps();
    void displayForm_data();
    void displayForm();
    void settingBoundsLeavesValue();

    void steps_data();
    void steps();
    void intervalSetters_data();
    void intervalSetters();

    void repeatUpwards();
    void repeatDownwardsFromMiddle();
    void otherButtonsStartNoRepeat();
    void repeatRunsOnRealTimers();

    void keysAndWheelStep_data();
    void keysAndWheelStep();
    void keysAndWheelOnlyWithSpinner();
    void pageKeysStepATenth_data();
    void pageKeysStepATenth();
    void spinnerDrawnByStyle();
    void accessibleNameAndValue();

    void lockedTextStillSteps();
    void disabledSpinnerIsInert();
    void layoutKeepsSpinnerWidth();
    void clickOnText();
    void coloursAndFont();
    void savedPropertiesAreNotClamped();
    void writtenPropertiesLeaveOutDefaults();
};

void TestUctUDText::initialState()
{
    Fixture f;
    QVERIFY(f.text && f.spinner && f.timer1 && f.timer2 && f.timer3);
    QCOMPARE(f.text->text(), QStringLiteral("0"));
    // The alignment also holds a vertical flag, so the test masks out the horizontal one instead
    // of comparing the whole value.
    QVERIFY(f.text->alignment() & Qt::AlignRight);
    QCOMPARE(f.field->value(), 0.0);
    QCOMPARE(f.field->Min(), 0.0);
    QCOMPARE(f.field->Max(), 100.0);
    QCOMPARE(f.field->Increment(), 1.0);
    QCOMPARE(f.field->Interval1(), 200);
    QCOMPARE(f.field->Interval2(), 20);
    QVERIFY(f.field->ForceNumeric());
    QVERIFY(!f.field->Locked());
    QVERIFY(f.field->SpinnerEnabled());
    QVERIFY(!f.timer1->isActive() && !f.timer2->isActive() && !f.timer3->isActive());
    // The delay before the repeat speeds up is set from the start and not at the press, so it can
    // be read while the timer is idle.
    QCOMPARE(f.timer3->interval(), 2000);
    QCOMPARE(f.field->HeldFont(), f.text->font());
    // The Qt properties carry the control's own names.
    QCOMPARE(f.field->property("value").toDouble(), 0.0);
    QVERIFY(f.field->setProperty("Max", 50.0));
    QCOMPARE(f.field->Max(), 50.0);
    // Property names are case-sensitive: "Enabled" is the control's own property and affects only
    // the spinner, while QWidget's "enabled" stays true, as the last check shows.
    QVERIFY(f.field->setProperty("Enabled", false));
    QVERIFY(!f.spinner->isEnabled());
    QVERIFY(f.field->isEnabled());
}

// Each row gives the bounds, the start value, the way in and the expected end state. The changes
// column counts Change signals: one for a plain accepted input, and one more for a pass nested
// inside it.
void TestUctUDText::textChangePass_data()
{
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<bool>("forceNumeric");
    QTest::addColumn<double>("start");
    // How the input arrives: keys (over the whole text), append, commit, paste, backspace.
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("changes");

    const QString keys = QStringLiteral("keys");
    const QString append = QStringLiteral("append");
    const QString commit = QStringLiteral("commit");
    const QString paste = QStringLiteral("paste");

    // Over Max: the nested pass stores Max and raises Change, then the outer pass raises it again.
    QTest::newRow("900 pasted, Max 800") << 0.0 << 800.0 << true << 0.0 << paste << "900"
                                         << "800" << 800.0 << 2;
    // Three keys make three inputs: 9 and 90 are accepted with one signal each, and 900 is
    // corrected to 800 with two, which gives four.
    QTest::newRow("900 typed, Max 800") << 0.0 << 800.0 << true << 0.0 << keys << "900"
                                        << "800" << 800.0 << 4;
    // The lower bound works like the upper one: the nested pass for "0" raises Change, and then
    // the outer pass does so again.
    QTest::newRow("-3 pasted, Min 0") << 0.0 << 800.0 << true << 5.0 << paste << "-3"
                                      << "0" << 0.0 << 2;
    // A number beyond a double is still a number beyond the bound.
    QTest::newRow("exponent overflows") << 0.0 << 800.0 << true << 12.0 << paste << "1e999"
                                        << "800" << 800.0 << 2;
    // The text parses to minus infinity, which compares below Min and is corrected to 0 like an
    // ordinary negative number.
    QTest::newRow("negative exponent overflows")
        << 0.0 << 800.0 << true << 12.0 << paste << "-1e999"
        << "0" << 0.0 << 2;
    QTest::newRow("0 typed, Min 1") << 1.0 << 255.0 << true << 7.0 << keys << "0"
                                    << "1" << 1.0 << 2;
    // Taken back: only the nested pass for the restored text raises Change.
    QTest::newRow("only digit deleted") << 0.0 << 800.0 << true << 7.0 << "backspace"
                                        << ""
                                        << "7" << 7.0 << 1;
    // "12a" is not a number, so the text goes back to "12". Putting it back is itself a text
    // change, and that pass raises the one signal.
    QTest::newRow("letter after 12") << 0.0 << 800.0 << true << 12.0 << append << "a"
                                     << "12" << 12.0 << 1;
    // The key replaces the selected text, which leaves only "-". A sign without digits is not a
    // number, so the old text returns.
    QTest::newRow("lone minus") << 0.0 << 800.0 << true << 12.0 << keys << "-"
                                << "12" << 12.0 << 1;
    QTest::newRow("thousands separator") << 0.0 << 50000.0 << true << 12.0 << paste << "1,000"
                                         << "12" << 12.0 << 1;
    QTest::newRow("hexadecimal") << 0.0 << 800.0 << true << 12.0 << paste << "0x10"
                                 << "12" << 12.0 << 1;
    QTest::newRow("line feed after the number") << 0.0 << 800.0 << true << 12.0 << paste << "5\n"
                                                << "12" << 12.0 << 1;
    // Narrowed: the nested pass for the narrow text and the outer pass both raise Change.
    QTest::newRow("full-width 12 pasted") << 0.0 << 800.0 << true << 0.0 << paste << "１２"
                                          << "12" << 12.0 << 2;
    // Narrowing turns the pasted text into "-3" before the number test, and the negative Min lets
    // the value stand.
    QTest::newRow("full-width minus pasted") << -10.0 << 10.0 << true << 5.0 << paste << "－３"
                                             << "-3" << -3.0 << 2;
    // The narrow letter is taken back inside the nested pass; the outer pass goes on with 12.
    QTest::newRow("full-width letter pasted") << 0.0 << 800.0 << true << 12.0 << paste << "ａ"
                                              << "12" << 12.0 << 2;
    // Full-width digits from the keyboard or the input method are mapped before they arrive.
    QTest::newRow("full-width digits typed") << 0.0 << 800.0 << true << 0.0 << keys << "１２"
                                             << "12" << 12.0 << 2;
    // One signal, where the pasted full-width digits need two: the text is already narrow when it
    // reaches the text box, so no nested pass is needed.
    QTest::newRow("full-width digits committed") << 0.0 << 800.0 << true << 0.0 << commit << "３４"
                                                 << "34" << 34.0 << 1;
    // Accepted as typed.
    QTest::newRow("2.5 typed") << 0.0 << 800.0 << true << 0.0 << keys << "2.5"
                               << "2.5" << 2.5 << 3;
    // The text stays exactly as typed while the value is the number it stands for, so "7." and 7
    // can exist side by side. Correcting the text here would make it impossible to go on typing a
    // fraction.
    QTest::newRow("point without fraction") << 0.0 << 800.0 << true << 0.0 << keys << "7."
                                            << "7." << 7.0 << 2;
    QTest::newRow("blanks around") << 0.0 << 800.0 << true << 0.0 << paste << " 5 "
                                   << " 5 " << 5.0 << 1;
    QTest::newRow("plus sign") << 0.0 << 800.0 << true << 0.0 << paste << "+5"
                               << "+5" << 5.0 << 1;
    QTest::newRow("exponent") << 0.0 << 50000.0 << true << 0.0 << paste << "1e3"
                              << "1e3" << 1000.0 << 1;
    // A number too small for a double becomes 0 without being refused, and the text is left as
    // pasted.
    QTest::newRow("exponent underflows") << 0.0 << 800.0 << true << 12.0 << paste << "1e-999"
                                         << "1e-999" << 0.0 << 1;
    // Without ForceNumeric any text stays; value keeps its number unless the text is a number.
    QTest::newRow("letters, not numeric-only") << 0.0 << 800.0 << false << 12.0 << keys << "abc"
                                               << "abc" << 12.0 << 3;
    // Without ForceNumeric the text is not narrowed, and a full-width number does not count as a
    // number, so the value stays at 12.
    QTest::newRow("full-width, not numeric-only")
        << 0.0 << 800.0 << false << 12.0 << paste << "１２"
        << "１２" << 12.0 << 1;
    // The key filter maps full-width digits only for numeric-only entry.
    QTest::newRow("full-width typed, not numeric-only")
        << 0.0 << 800.0 << false << 12.0 << keys << "１２"
        << "１２" << 12.0 << 2;
    // The bounds apply even without ForceNumeric, as soon as the text is a number.
    QTest::newRow("900, not numeric-only") << 0.0 << 800.0 << false << 0.0 << paste << "900"
                                           << "800" << 800.0 << 2;
}

// Runs one row: set up the field, send the input by the named route, then compare text, value and
// signal count.
void TestUctUDText::textChangePass()
{
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(bool, forceNumeric);
    QFETCH(double, start);
    QFETCH(QString, how);
    QFETCH(QString, input);
    QFETCH(QString, text);
    QFETCH(double, value);
    QFETCH(int, changes);

    Fixture f;
    f.field->setMin(min);
    f.field->setMax(max);
    // The bounds come before the start value, which setValue clamps to them. All of this precedes
    // the spy, so signals from the setup are not counted.
    f.field->setValue(start);
    f.field->setForceNumeric(forceNumeric);
    QSignalSpy change(f.field, &uctUDText::Change);

    if (how == QLatin1String("append") || how == QLatin1String("backspace")) {
        // End drops any selection and puts the cursor behind the last digit, so a key adds to the
        // text and Backspace removes one character. Selecting everything instead makes the input
        // replace the text.
        QTest::keyClick(f.text, Qt::Key_End);
    } else {
        f.text->selectAll();
    }
    if (how == QLatin1String("keys") || how == QLatin1String("append")) {
        TypeKeys(f.text, input);
    } else if (how == QLatin1String("commit")) {
        CommitText(f.text, input);
    } else if (how == QLatin1String("paste")) {
        Paste(f.text, input);
    } else {
        // Only "backspace" is left here, and the input column is empty for it.
        QTest::keyClick(f.text, Qt::Key_Backspace);
    }

    QCOMPARE(f.text->text(), text);
    QCOMPARE(f.field->value(), value);
    QCOMPARE(change.count(), changes);
}

void TestUctUDText::narrowForm_data()
{
    QTest::addColumn<QString>("wide");
    QTest::addColumn<QString>("narrow");

    QTest::newRow("letters and digits") << "ＡＢＣｘｙｚ０１２９"
                                        << "ABCxyz0129";
    QTest::newRow("signs") << "－＋．，！～"
                           << "-+.,!~";
    // The ideographic space U+3000 becomes an ordinary blank, which the number test accepts only
    // around a number.
    QTest::newRow("ideographic space") << "１\u3000２"
                                       << "1 2";
    QTest::newRow("katakana") << "カタカナァー"
                              << "ｶﾀｶﾅｧｰ";
    // A voiced kana has no single half-width form, so it becomes the base sign followed by the
    // sound mark. Three characters turn into six here, so the result can be longer than the input.
    QTest::newRow("voiced katakana") << "ガパヴ"
                                     << "ｶﾞﾊﾟｳﾞ";
    QTest::newRow("kana signs") << "「、。・」"
                                << "｢､｡･｣";
    // Hiragana and kanji have no half-width forms, and text that is already narrow must pass
    // through as it is.
    QTest::newRow("unchanged") << "ひらがな漢字12ab"
                               << "ひらがな漢字12ab";
}

void TestUctUDText::narrowForm()
{
    QFETCH(QString, wide);
    QFETCH(QString, narrow);
    QCOMPARE(uctUDText::NarrowForm(wide), narrow);
}

// The accepted form is optional blanks, one sign, ASCII digits with at most one point, and an
// optional exponent. The rows take each part to its edge, and the number column is compared only
// when the text counts as numeric.
void TestUctUDText::numericTest_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("numeric");
    QTest::addColumn<double>("number");

    QTest::newRow("integer") << "42" << true << 42.0;
    QTest::newRow("fraction only") << ".5" << true << 0.5;
    // A point needs a digit on at least one side: ".5" and "5." are numbers, and "." alone is not.
    QTest::newRow("point only after digits") << "5." << true << 5.0;
    // Blanks around the number are skipped, and -1.5 times 10 to the power 2 gives -150.
    QTest::newRow("signed exponent, blanks") << " -1.5e2 " << true << -150.0;
    QTest::newRow("capital exponent") << "1E+2" << true << 100.0;
    QTest::newRow("tabs") << "\t7\t" << true << 7.0;
    QTest::newRow("negative exponent") << "25e-1" << true << 2.5;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("blank") << " " << false << 0.0;
    QTest::newRow("point") << "." << false << 0.0;
    QTest::newRow("exponent only") << "e5" << false << 0.0;
    QTest::newRow("open exponent") << "1e" << false << 0.0;
    QTest::newRow("two points") << "1.2.3" << false << 0.0;
    QTest::newRow("inner blank") << "1 2" << false << 0.0;
    QTest::newRow("blank after sign") << "- 1" << false << 0.0;
    QTest::newRow("two signs") << "--1" << false << 0.0;
    QTest::newRow("trailing sign") << "5-" << false << 0.0;
    QTest::newRow("thousands") << "1,000" << false << 0.0;
    QTest::newRow("hex") << "0x1A" << false << 0.0;
    QTest::newRow("basic hex") << "&H1A" << false << 0.0;
    QTest::newRow("currency") << "\\5" << false << 0.0;
    // The words for infinity and NaN are refused although common parsers take them. Infinity can
    // still result from an exponent that is too large, as in "1e400".
    QTest::newRow("infinity") << "inf" << false << 0.0;
    QTest::newRow("nan") << "nan" << false << 0.0;
    QTest::newRow("full-width digit") << "１" << false << 0.0;
    // This character is a decimal digit in Unicode, so a test with QChar::isDigit would let it
    // through.
    QTest::newRow("arabic-indic digit") << "\u0661" << false << 0.0;
    // Blanks and tabs may surround a number, but a line feed may not, so trimming all white space
    // before the test would be too generous.
    QTest::newRow("trailing line feed") << "5\n" << false << 0.0;
    // Overflow yields infinity and not a failure, which lets the bounds check correct it: "1e999"
    // ends at Max in the pasted case.
    QTest::newRow("too large") << "1e400" << true << std::numeric_limits<double>::infinity();
    QTest::newRow("too large, negative")
        << "-1e400" << true << -std::numeric_limits<double>::infinity();
    QTest::newRow("too small") << "1e-400" << true << 0.0;
}

void TestUctUDText::numericTest()
{
    QFETCH(QString, text);
    QFETCH(bool, numeric);
    QFETCH(double, number);
    const std::optional<double> parsed = uctUDText::ParseNumber(text);
    QCOMPARE(parsed.has_value(), numeric);
    // Reading an empty optional is undefined, so the number is compared only where one is
    // expected. The check above has already ended the test if the two disagree.
    if (numeric) {
        QCOMPARE(*parsed, number);
    }
}

// The start value is 7 and the range is 0 to 800. One signal for 1000 shows that the value is
// clamped before the text is written, whereas a pasted 900 is corrected afterwards and raises two.
void TestUctUDText::setValueClamps_data()
{
    QTest::addColumn<double>("newValue");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("changes");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("inside") << 40.0 << "40" << 40.0 << 1;
    QTest::newRow("above Max") << 1000.0 << "800" << 800.0 << 1;
    QTest::newRow("below Min") << -5.0 << "0" << 0.0 << 1;
    QTest::newRow("fraction") << 2.5 << "2.5" << 2.5 << 1;
    // Writing the text that is already shown is no text change, so no Change follows.
    QTest::newRow("same text") << 7.0 << "7" << 7.0 << 0;
    // NaN fails every ordering comparison, so a plain clamp could let it through. The field must
    // show 0 here.
    QTest::newRow("not a number") << nan << "0" << 0.0 << 1;
    QTest::newRow("infinite") << inf << "800" << 800.0 << 1;
}

void TestUctUDText::setValueClamps()
{
    QFETCH(double, newValue);
    QFETCH(QString, text);
    QFETCH(double, value);
    QFETCH(int, changes);

    Fixture f;
    f.field->setMax(800);
    f.field->setValue(7);
    // The spy is attached after the start value is set, so the count covers just the one call
    // below.
    QSignalSpy change(f.field, &uctUDText::Change);
    f.field->setValue(newValue);
    QCOMPARE(f.text->text(), text);
    QCOMPARE(f.field->value(), value);
    QCOMPARE(change.count(), changes);
}

// Numbers are shown in plain decimal form, with fractions limited to 15 significant digits and
// whole numbers written out in full.
void TestUctUDText::displayForm_data()
{
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("text");

    QTest::newRow("integer") << 800.0 << "800";
    QTest::newRow("negative integer") << -5.0 << "-5";
    // Negative zero must not show a minus sign.
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("tenth") << 0.1 << "0.1";
    // The sum is stored as 0.30000000000000004. At 15 significant digits the tail disappears and
    // "0.3" is left.
    QTest::newRow("binary noise") << 0.1 + 0.2 << "0.3";
    QTest::newRow("third") << 1.0 / 3 << "0.333333333333333";
    QTest::newRow("negative fraction") << -2.75 << "-2.75";
    // Nine digits before the point leave six after it, and the last one is rounded up from 6 to 7.
    QTest::newRow("15 digits") << 123456789.123456789 << "123456789.123457";
    QTest::newRow("large, no exponent") << 1e20 << "100000000000000000000";
    // Whole numbers are not cut at 15 digits. With that limit this one would lose its last digit
    // and come back changed when the text is parsed.
    QTest::newRow("16-digit integer") << 1234567890123456.0 << "1234567890123456";
    QTest::newRow("2^53") << 9007199254740992.0 << "9007199254740992";
    QTest::newRow("2^60") << 1152921504606846976.0 << "1152921504606846976";
    // Small numbers are written with leading zeros, since the exponent form is used neither for
    // large nor for small values.
    QTest::newRow("small, no exponent") << 1e-7 << "0.0000001";
    QTest::newRow("small with digits") << 1.25e-5 << "0.0000125";
}

void TestUctUDText::displayForm()
{
    QFETCH(double, number);
    QFETCH(QString, text);

    QCOMPARE(uctUDText::DisplayForm(number), text);
    // The shown text is what the field then holds.
    Fixture f;
    // The bounds are wide enough that no row is clamped, so the text shown comes from the
    // formatting alone.
    f.field->setMin(-1e300);
    f.field->setMax(1e300);
    f.field->setValue(number);
    QCOMPARE(f.text->text(), text);
    // The field holds what the text says and not the number passed in. For 1.0 / 3 that is
    // 0.333333333333333, which differs slightly from the argument.
    QCOMPARE(f.field->value(), *uctUDText::ParseNumber(text));
    if (std::trunc(number) == number) {
        QCOMPARE(f.field->value(), number); // an integral value comes back unchanged
    }
}

// Changing a bound must neither move the value nor raise Change. The new bound takes effect with
// the next step or assignment.
void TestUctUDText::settingBoundsLeavesValue()
{
    Fixture f;
    f.field->setValue(50);
    QSignalSpy change(f.field, &uctUDText::Change);
    f.field->setMax(40);
    QCOMPARE(f.field->value(), 50.0);
    QCOMPARE(f.text->text(), QStringLiteral("50"));
    // Min now lies above Max, which the setter accepts without adjusting either bound.
    f.field->setMin(60);
    QCOMPARE(f.field->value(), 50.0);
    QCOMPARE(change.count(), 0);
    // Min goes back below Max first, so that the following step is limited by Max alone: 50 lies
    // above 40, and the step up ends at 40 instead of 51.
    f.field->setMin(0);
    f.field->StepUp();
    QCOMPARE(f.field->value(), 40.0);
    QCOMPARE(f.text->text(), QStringLiteral("40"));
}

// A step tests only the bound it moves towards, and the pass for the new text then tests both. The
// changes column shows which of the two made a correction.
void TestUctUDText::steps_data()
{
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("increment");
    QTest::addColumn<double>("start"); // stored as a saved property: no clamping
    QTest::addColumn<bool>("up");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("changes");

    QTest::newRow("up") << 0.0 << 800.0 << 1.0 << 5.0 << true << "6" << 6.0 << 1;
    // The step ends at the bound it started from. The text stays the same, so there is no signal.
    QTest::newRow("up at Max") << 0.0 << 800.0 << 1.0 << 800.0 << true << "800" << 800.0 << 0;
    // 798 + 5 is 803, which the step itself limits to 800 before writing the text, so one signal
    // is enough.
    QTest::newRow("up past Max") << 0.0 << 800.0 << 5.0 << 798.0 << true << "800" << 800.0 << 1;
    // The step does not test the other bound, the pass for the stepped text does.
    QTest::newRow("up below Min") << 5.0 << 10.0 << 1.0 << 0.0 << true << "5" << 5.0 << 2;
    // 0 + 1 already meets Min, so unlike the row above no second correction is needed.
    QTest::newRow("up from 0, Min 1") << 1.0 << 255.0 << 1.0 << 0.0 << true << "1" << 1.0 << 1;
    QTest::newRow("down") << 0.0 << 800.0 << 1.0 << 5.0 << false << "4" << 4.0 << 1;
    // 0.5 - 1 is -0.5, which is raised to Min, so the field does not stop at the fraction.
    QTest::newRow("down from 0.5") << 0.0 << 800.0 << 1.0 << 0.5 << false << "0" << 0.0 << 1;
    QTest::newRow("down at Min") << 0.0 << 800.0 << 1.0 << 0.0 << false << "0" << 0.0 << 0;
    // 900 - 1 is 899, still above Max. StepDown writes it, and the pass for that text corrects it
    // to 800, hence two signals.
    QTest::newRow("down above Max") << 0.0 << 800.0 << 1.0 << 900.0 << false << "800" << 800.0 << 2;
    QTest::newRow("fractional increment")
        << 0.0 << 10.0 << 0.25 << 1.0 << true << "1.25" << 1.25 << 1;
}

void TestUctUDText::steps()
{
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(double, increment);
    QFETCH(double, start);
    QFETCH(bool, up);
    QFETCH(QString, text);
    QFETCH(double, value);
    QFETCH(int, changes);

    Fixture f;
    // Show the start value under a wide range, then read the field's own range as saved
    // properties, which leaves value and text alone.
    uctUDText::SavedProperties saved;
    saved.min = -1000;
    saved.max = 1000;
    f.field->ReadProperties(saved);
    // With the range at -1000 to 1000, a start such as 900 is shown as it is. Under the row's own
    // range setValue would clamp it.
    f.field->setValue(start);
    saved.min = min;
    saved.max = max;
    saved.increment = increment;
    // The same start value is stored with the narrow range, so that the held value agrees with the
    // text already shown.
    saved.value = start;
    f.field->ReadProperties(saved);
    // Confirms the setup before the step, since rows such as "down above Max" prove nothing if the
    // start was clamped.
    QCOMPARE(f.field->value(), start);
    QCOMPARE(f.text->text(), uctUDText::DisplayForm(start));

    QSignalSpy change(f.field, &uctUDText::Change);
    if (up) {
        f.field->StepUp();
    } else {
        f.field->StepDown();
    }
    QCOMPARE(f.text->text(), text);
    QCOMPARE(f.field->value(), value);
    QCOMPARE(change.count(), changes);
}

// The setters take 1 to 4999 milliseconds and ignore anything else, keeping the interval they had.
void TestUctUDText::intervalSetters_data()
{
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("expected");

    QTest::newRow("0 ignored") << 0 << 300;
    QTest::newRow("negative ignored") << -1 << 300;
    QTest::newRow("5000 ignored") << 5000 << 300;
    QTest::newRow("1 taken") << 1 << 1;
    QTest::newRow("4999 taken") << 4999 << 4999;
}

void TestUctUDText::intervalSetters()
{
    QFETCH(int, interval);
    QFETCH(int, expected);

    uctUDText field;
    // 300 differs from the defaults 200 and 20, so an ignored value can be told apart from a reset
    // to the default.
    field.setInterval1(300);
    field.setInterval2(300);
    field.setInterval1(interval);
    field.setInterval2(interval);
    QCOMPARE(field.Interval1(), expected);
    QCOMPARE(field.Interval2(), expected);
}

// Timer1 repeats upward steps, Timer2 downward ones, and Timer3 changes the pace from Interval1 to
// Interval2 while the button is held.
void TestUctUDText::repeatUpwards()
{
    Fixture f;
    f.field->setValue(10);
    QSignalSpy change(f.field, &uctUDText::Change);

    QTest::mousePress(f.spinner, Qt::LeftButton, {}, QPoint(8, 5));
    QCOMPARE(f.field->value(), 11.0); // the click steps at once
    QCOMPARE(change.count(), 1);
    QVERIFY(f.timer1->isActive());
    QCOMPARE(f.timer1->interval(), 200);
    QVERIFY(!f.timer2->isActive());
    QVERIFY(f.timer3->isActive());
    QCOMPARE(f.timer3->interval(), 2000);

    FireTick(f.timer1);
    FireTick(f.timer1);
    QCOMPARE(f.field->value(), 13.0);
    QCOMPARE(f.text->text(), QStringLiteral("13"));

    // Two seconds after the press the repeat speeds up and stays fast.
    FireTick(f.timer3);
    QVERIFY(f.timer1->isActive());
    QCOMPARE(f.timer1->interval(), 20);
    // The fast interval is set on both repeat timers, although only Timer1 is running.
    QCOMPARE(f.timer2->interval(), 20);
    FireTick(f.timer3);
    QCOMPARE(f.timer1->interval(), 20);
    FireTick(f.timer1);
    QCOMPARE(f.field->value(), 14.0);
    // One step at the press, two slow ticks and one fast tick make four signals. The ticks of
    // Timer3 change the pace and not the value.
    QCOMPARE(change.count(), 4);

    QTest::mouseRelease(f.spinner, Qt::LeftButton, {}, QPoint(8, 5));
    QVERIFY(!f.timer1->isActive() && !f.timer2->isActive() && !f.timer3->isActive());
    QCOMPARE(f.timer1->interval(), 20); // kept until the next press
    QCOMPARE(f.field->value(), 14.0);

    QTest::mousePress(f.spinner, Qt::LeftButton, {}, QPoint(8, 5));
    // A press starts at the slow pace again. Without this reset the 20 left over from the last
    // repeat would make the new one fast from its first tick.
    QCOMPARE(f.timer1->interval(), 200);
    QCOMPARE(f.field->value(), 15.0);
    QTest::mouseRelease(f.spinner, Qt::LeftButton, {}, QPoint(8, 5));
}

void TestUctUDText::repeatDownwardsFromMiddle()
{
    Fixture f;
    f.field->setValue(10);
    // The press below relies on this height, since 12 is the middle only if the spinner is 24
    // high.
    QCOMPARE(f.spinner->height(), 24);

    // Exactly half the height belongs to the lower half.
    QTest::mousePress(f.spinner, Qt::LeftButton, {}, QPoint(8, 12));
    QCOMPARE(f.field->value(), 9.0);
    QVERIFY(f.timer2->isActive());
    QVERIFY(!f.timer1->isActive());
    QCOMPARE(f.timer2->interval(), 200);
    FireTick(f.timer2);
    QCOMPARE(f.field->value(), 8.0);
    FireTick(f.timer3);
    QCOMPARE(f.timer2->interval(), 20);
    // The release counts wherever the pointer went.
    QTest::mouseRelease(f.spinner, Qt::LeftButton, {}, QPoint(8, 40));
    QVERIFY(!f.timer2->isActive() && !f.timer3->isActive());

    // Held down at the bound the ticks change nothing.
    f.field->setValue(0);
    // Attached after the value is set to 0, so neither that assignment nor the earlier steps are
    // counted.
    QSignalSpy change(f.field, &uctUDText::Change);
    QTest::mousePress(f.spinner, Qt::LeftButton, {}, QPoint(8, 20));
    FireTick(f.timer2);
    QCOMPARE(f.field->value(), 0.0);
    QCOMPARE(change.count(), 0);
    QTest::mouseRelease(f.spinner, Qt::LeftButton, {}, QPoint(8, 20));
}

void TestUctUDText::otherButtonsStartNoRepeat()
{
    Fixture f;
    f.field->setValue(10);
    QTest::mousePress(f.spinner, Qt::RightButton, {}, QPoint(8, 5));
    QCOMPARE(f.field->value(), 10.0);
    QVERIFY(!f.timer1->isActive() && !f.timer2->isActive() && !f.timer3->isActive());
    QTest::mouseRelease(f.spinner, Qt::RightButton, {}, QPoint(8, 5));

    // Releasing any button ends a repeat.
    QTest::mousePress(f.spinner, Qt::LeftButton, {}, QPoint(8, 5));
    QVERIFY(f.timer1->isActive());
    // The second button goes down while the left one is still held. It makes no step of its own,
    // but its release stops the timers.
    QTest::mousePress(f.spinner, Qt::RightButton, {}, QPoint(8, 5));
    QTest::mouseRelease(f.spinner, Qt::RightButton, {}, QPoint(8, 5));
    QVERIFY(!f.timer1->isActive() && !f.timer3->isActive());
    QTest::mouseRelease(f.spinner, Qt::LeftButton, {}, QPoint(8, 5));
    // Only the first left press has stepped, from 10 to 11.
    QCOMPARE(f.field->value(), 11.0);
}

void TestUctUDText::repeatRunsOnRealTimers()
{
    Fixture f;
    // A short interval keeps the test quick. The press gives 1 at once and three ticks are needed
    // to reach 4, so the check proves that the timer is really connected.
    f.field->setInterval1(5);
    QTest::mousePress(f.spinner, Qt::LeftButton, {}, QPoint(8, 5));
    QTRY_VERIFY_WITH_TIMEOUT(f.field->value() >= 4.0, 3000);
    QTest::mouseRelease(f.spinner, Qt::LeftButton, {}, QPoint(8, 5));
    const double released = f.field->value();
    // 30 ms would hold about six ticks of 5 ms, so a repeat that is still running would show.
    QTest::qWait(30);
    QCOMPARE(f.field->value(), released);
}

// Keys and wheel take the same steps as the arrows, in a range of 0 to 800. The input column names
// a key, or holds "wheel" followed by the turns to send one after another.
void TestUctUDText::keysAndWheelStep_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("increment");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("changes");

    QTest::newRow("Up") << 5.0 << 1.0 << "Up"
                        << "6" << 1;
    QTest::newRow("Down") << 5.0 << 1.0 << "Down"
                          << "4" << 1;
    // Arrow keys on the keypad carry the keypad modifier, so a test for no modifier at all would
    // miss them.
    QTest::newRow("keypad Up") << 5.0 << 2.0 << "keypad Up"
                               << "7" << 1;
    QTest::newRow("Up at Max") << 800.0 << 1.0 << "Up"
                               << "800" << 0;
    QTest::newRow("Up past Max") << 798.0 << 5.0 << "Up"
                                 << "800" << 1;
    QTest::newRow("Down at Min") << 0.0 << 1.0 << "Down"
                                 << "0" << 0;
    QTest::newRow("wheel notch up") << 5.0 << 1.0 << "wheel 120"
                                    << "6" << 1;
    // Two notches in one event make two separate steps, each with its own signal, and not one step
    // of double size.
    QTest::newRow("wheel two notches down") << 5.0 << 1.0 << "wheel -240"
                                            << "3" << 2;
    // Turns of less than a notch are added up: 60 + 60 makes 120 and one step, and the third 60 is
    // not enough for another.
    QTest::newRow("fine wheel adds up") << 5.0 << 1.0 << "wheel 60 60 60"
                                        << "6" << 1;
    // Three notches from 1 reach 0 with the first, and the other two leave the text unchanged.
    QTest::newRow("wheel past Min") << 1.0 << 1.0 << "wheel -360"
                                    << "0" << 1;
}

void TestUctUDText::keysAndWheelStep()
{
    QFETCH(double, start);
    QFETCH(double, increment);
    QFETCH(QString, input);
    QFETCH(QString, text);
    QFETCH(int, changes);

    Fixture f;
    f.field->setMax(800);
    f.field->setIncrement(increment);
    f.field->setValue(start);
    QSignalSpy change(f.field, &uctUDText::Change);
    if (input.startsWith(QLatin1String("wheel"))) {
        // Six characters are dropped, "wheel" and the blank behind it, so "wheel 60 60 60" becomes
        // three turns.
        const QStringList turns = input.mid(6).split(QLatin1Char(' '));
        for (const QString &turn : turns) {
            // Even a turn that makes no step yet must be accepted, or it would be passed on to the
            // page as well.
            QVERIFY(TurnWheel(f.text, turn.toInt()));
        }
    } else {
        const Qt::Key key = input.endsWith(QLatin1String("Up")) ? Qt::Key_Up : Qt::Key_Down;
        QTest::keyClick(f.text, key,
                        input.startsWith(QLatin1String("keypad")) ? Qt::KeypadModifier
                                                                  : Qt::NoModifier);
    }
    QCOMPARE(f.text->text(), text);
    QCOMPARE(f.field->value(), text.toDouble());
    QCOMPARE(change.count(), changes);
}

void TestUctUDText::keysAndWheelOnlyWithSpinner()
{
    Fixture f;
    f.field->setMax(800);
    f.field->setValue(12);
    // A locked text box still steps, as its arrows do.
    f.field->setLocked(true);
    QTest::keyClick(f.text, Qt::Key_Up);
    QVERIFY(TurnWheel(f.text, 120));
    // One step from the key and one from the wheel take 12 to 14.
    QCOMPARE(f.field->value(), 14.0);

    // Without the arrows neither keys nor wheel step; the wheel goes on to the page.
    f.field->setLocked(false);
    f.field->setSpinnerEnabled(false);
    QSignalSpy change(f.field, &uctUDText::Change);
    QTest::keyClick(f.text, Qt::Key_Up);
    QTest::keyClick(f.text, Qt::Key_Down);
    // The refused event is what lets a surrounding page scroll when the pointer is over the field.
    QVERIFY(!TurnWheel(f.text, 120));
    QCOMPARE(f.field->value(), 14.0);
    QCOMPARE(change.count(), 0);

    // Other keys with Up keep their meaning in the text box.
    f.field->setSpinnerEnabled(true);
    // Up with Shift must not step even though the arrows are back.
    QTest::keyClick(f.text, Qt::Key_Up, Qt::ShiftModifier);
    QCOMPARE(f.field->value(), 14.0);
}

// Page keys move by a tenth of the range, rounded to a whole number and at least 10, and stop at
// the bounds.
void TestUctUDText::pageKeysStepATenth_data()
{
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<double>("expected");

    const int up = Qt::Key_PageUp;
    const int down = Qt::Key_PageDown;
    QTest::newRow("tenth of 50000") << 0.0 << 50000.0 << 100.0 << up << 5100.0;
    // A tenth of 9999 is 999.9, which rounds to 1000 and takes 5 to 1005.
    QTest::newRow("tenth of 9999 rounds") << 0.0 << 9999.0 << 5.0 << up << 1005.0;
    QTest::newRow("small range steps 10") << 0.0 << 80.0 << 30.0 << down << 20.0;
    // The range spans 15, so a tenth would be 1.5. The smallest page step of 10 applies and gives
    // 13.
    QTest::newRow("range 1..16 steps 10") << 1.0 << 16.0 << 3.0 << up << 13.0;
    // The step is 50, and 470 + 50 is 520, which stops at 500.
    QTest::newRow("stops at Max") << 0.0 << 500.0 << 470.0 << up << 500.0;
    QTest::newRow("stops at Min") << 0.0 << 800.0 << 50.0 << down << 0.0;
}

void TestUctUDText::pageKeysStepATenth()
{
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(double, start);
    QFETCH(int, key);
    QFETCH(double, expected);

    Fixture f;
    f.field->setMin(min);
    f.field->setMax(max);
    f.field->setValue(start);
    QSignalSpy change(f.field, &uctUDText::Change);
    QTest::keyClick(f.text, Qt::Key(key));
    QCOMPARE(f.field->value(), expected);
    QCOMPARE(f.text->text(), QString::number(expected));
    QCOMPARE(change.count(), 1);

    // Without the arrows the page keys do not step either.
    f.field->setSpinnerEnabled(false);
    // The opposite key is used because the field may already stand at a bound. At 500 another
    // PageUp would change nothing, whether or not the keys were switched off.
    QTest::keyClick(f.text, Qt::Key(key == Qt::Key_PageUp ? Qt::Key_PageDown : Qt::Key_PageUp));
    QCOMPARE(f.field->value(), expected);
}

// The spinner paints itself through the style's spin box control, so the recorded options show
// which arrows it asks for and in which state.
void TestUctUDText::spinnerDrawnByStyle()
{
    Fixture f;
    RecordingStyle style;
    f.spinner->setStyle(&style);
    // Grabbing the widget paints it at once, so the test does not wait for a paint event.
    f.spinner->grab();
    QVERIFY(!style.spinBoxes.isEmpty());
    const QStyleOptionSpinBox idle = style.spinBoxes.last();
    QCOMPARE(idle.subControls, QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown);
    QVERIFY(!(idle.state & QStyle::State_Sunken));
    QVERIFY(idle.stepEnabled & QAbstractSpinBox::StepUpEnabled);

    // The pressed arrow is drawn sunken.
    QTest::mousePress(f.spinner, Qt::LeftButton, {}, QPoint(8, 20));
    // The button is still held here. A release before the grab would draw the arrow raised again.
    f.spinner->grab();
    QCOMPARE(style.spinBoxes.last().activeSubControls, QStyle::SC_SpinBoxDown);
    QVERIFY(style.spinBoxes.last().state & QStyle::State_Sunken);
    QTest::mouseRelease(f.spinner, Qt::LeftButton, {}, QPoint(8, 20));

    f.field->setSpinnerEnabled(false);
    f.spinner->grab();
    QCOMPARE(style.spinBoxes.last().stepEnabled, QAbstractSpinBox::StepNone);
    // The style is declared after the fixture and so is destroyed before it, and setStyle does not
    // take ownership. The spinner has to let go of it first.
    f.spinner->setStyle(nullptr);
}

void TestUctUDText::accessibleNameAndValue()
{
    Fixture f;
    // The ampersand marks the shortcut key in the label and must not become part of the spoken
    // name.
    auto *label = new QLabel(QStringLiteral("兵力(&H)"), f.window.get());
    label->setBuddy(f.field);
    f.field->setMax(800);
    f.field->setIncrement(5);
    f.field->setValue(12);
    // The fixture had already shown the window before the label existed. Hiding and showing the
    // field gives it a show event after the buddy is set.
    f.field->hide();
    f.field->show();

    // Qt keeps this interface in its own cache, so the test does not delete it.
    QAccessibleInterface *field = QAccessible::queryAccessibleInterface(f.field);
    QVERIFY(field);
    QCOMPARE(field->role(), QAccessible::SpinBox);
    QCOMPARE(field->text(QAccessible::Name), QStringLiteral("兵力(H)"));
    // The focused text box carries the same name.
    QCOMPARE(QAccessible::queryAccessibleInterface(f.text)->text(QAccessible::Name),
             QStringLiteral("兵力(H)"));

    QAccessibleValueInterface *value = field->valueInterface();
    QVERIFY(value);
    QCOMPARE(value->currentValue().toDouble(), 12.0);
    QCOMPARE(value->maximumValue().toDouble(), 800.0);
    QCOMPARE(value->minimumValue().toDouble(), 0.0);
    QCOMPARE(value->minimumStepSize().toDouble(), 5.0);
    // The increment of 5 takes 12 to 17. The interface was obtained before the key press, so its
    // value has to be read from the field each time.
    QTest::keyClick(f.text, Qt::Key_Up);
    QCOMPARE(value->currentValue().toDouble(), 17.0);
    QCOMPARE(field->text(QAccessible::Value), QStringLiteral("17"));

    // Set by the screen reader: clamped and announced as any change.
    QSignalSpy change(f.field, &uctUDText::Change);
    value->setCurrentValue(900);
    QCOMPARE(f.field->value(), 800.0);
    QCOMPARE(change.count(), 1);

    // A name of its own comes first.
    f.field->setAccessibleName(QStringLiteral("所持金"));
    // The label is still the buddy at this point, so the explicit name has to win over it.
    QCOMPARE(field->text(QAccessible::Name), QStringLiteral("所持金"));
}

void TestUctUDText::lockedTextStillSteps()
{
    Fixture f;
    f.field->setMax(800);
    f.field->setValue(12);
    f.field->setLocked(true);
    QVERIFY(f.field->Locked());
    QVERIFY(f.text->isReadOnly());

    // Key, Backspace, clipboard and input method are tried in turn with the cursor behind the last
    // digit. Each would change the text if it were not read-only.
    QTest::keyClick(f.text, Qt::Key_End);
    TypeKeys(f.text, QStringLiteral("3"));
    QTest::keyClick(f.text, Qt::Key_Backspace);
    Paste(f.text, QStringLiteral("5"));
    CommitText(f.text, QStringLiteral("4"));
    QCOMPARE(f.text->text(), QStringLiteral("12"));

    QSignalSpy change(f.field, &uctUDText::Change);
    QTest::mouseClick(f.spinner, Qt::LeftButton, {}, QPoint(8, 5));
    QCOMPARE(f.field->value(), 13.0);
    QCOMPARE(f.text->text(), QStringLiteral("13"));
    QCOMPARE(change.count(), 1);
    // Locking concerns input in the text box, and a value set by the program still gets through.
    f.field->setValue(20);
    QCOMPARE(f.text->text(), QStringLiteral("20"));
}

void TestUctUDText::disabledSpinnerIsInert()
{
    Fixture f;
    f.field->setMax(800);
    f.field->setValue(12);
    f.field->setSpinnerEnabled(false);
    QVERIFY(!f.field->SpinnerEnabled());

    QTest::mousePress(f.spinner, Qt::LeftButton, {}, QPoint(8, 5));
    QCOMPARE(f.field->value(), 12.0);
    QVERIFY(!f.timer1->isActive() && !f.timer3->isActive());
    QTest::mouseRelease(f.spinner, Qt::LeftButton, {}, QPoint(8, 5));

    QTest::keyClick(f.text, Qt::Key_End);
    TypeKeys(f.text, QStringLiteral("3"));
    // With its arrows disabled the text box still takes input: 3 behind 12 gives 123.
    QCOMPARE(f.text->text(), QStringLiteral("123"));
    QCOMPARE(f.field->value(), 123.0);

    // The property follows the spinner's own flag, not a disabled page around it.
    f.field->setSpinnerEnabled(true);
    // Disabling the window also makes isEnabled false for the spinner inside it, so the property
    // cannot simply return that.
    f.window->setEnabled(false);
    QVERIFY(f.field->SpinnerEnabled());
}

void TestUctUDText::layoutKeepsSpinnerWidth()
{
    Fixture f;
    const int spinnerWidth = f.spinner->width();
    // 240 twips at 1440 to the inch are a sixth of an inch, which is 16 pixels at 96 dpi. The
    // width follows the screen's resolution and not the size of the field.
    QCOMPARE(spinnerWidth, qRound(240.0 * f.field->logicalDpiX() / 1440.0));

    f.field->resize(100, 30);
    QCOMPARE(f.text->geometry(), QRect(0, 0, 100 - spinnerWidth, 30));
    QCOMPARE(f.spinner->geometry(), QRect(100 - spinnerWidth, 0, spinnerWidth, 30));

    // No wider than the spinner: nothing moves.
    f.field->resize(spinnerWidth, 20);
    QCOMPARE(f.text->geometry(), QRect(0, 0, 100 - spinnerWidth, 30));
    QCOMPARE(f.spinner->geometry(), QRect(100 - spinnerWidth, 0, spinnerWidth, 30));

    // One pixel more is more than a twip.
    f.field->resize(spinnerWidth + 1, 20);
    QCOMPARE(f.text->geometry(), QRect(0, 0, 1, 20));
    QCOMPARE(f.spinner->geometry(), QRect(1, 0, spinnerWidth, 20));

    f.field->resize(f.field->sizeHint());
    // The width is given as a range because the result depends on the resolution.
    QVERIFY(f.field->sizeHint().width() >= 60 && f.field->sizeHint().width() <= 80);
    QCOMPARE(f.spinner->width(), spinnerWidth);
}

void TestUctUDText::clickOnText()
{
    Fixture f;
    QSignalSpy click(f.field, &uctUDText::Click);
    QSignalSpy change(f.field, &uctUDText::Change);
    QTest::mouseClick(f.text, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(click.count(), 1);
    QTest::mouseClick(f.spinner, Qt::LeftButton, {}, QPoint(8, 5));
    // The click on the arrows must not raise Click a second time. It steps instead, which accounts
    // for the single Change.
    QCOMPARE(click.count(), 1);
    QCOMPARE(change.count(), 1);
}

void TestUctUDText::coloursAndFont()
{
    Fixture f;
    // The bytes all differ, so a swap of channels, or of background and text colour, would show.
    f.field->setBackColor(QColor(0x12, 0x34, 0x56));
    f.field->setForeColor(QColor(0xAB, 0xCD, 0xEF));
    QCOMPARE(f.field->BackColor(), QColor(0x12, 0x34, 0x56));
    QCOMPARE(f.field->ForeColor(), QColor(0xAB, 0xCD, 0xEF));
    QCOMPARE(f.text->palette().color(QPalette::Active, QPalette::Base), QColor(0x12, 0x34, 0x56));
    QCOMPARE(f.text->palette().color(QPalette::Active, QPalette::Text), QColor(0xAB, 0xCD, 0xEF));

    QFont font = f.text->font();
    // Size and weight are both moved away from the current font, so the comparison cannot pass
    // with the old one.
    font.setPointSize(font.pointSize() + 5);
    font.setBold(true);
    f.field->setHeldFont(font);
    QCOMPARE(f.field->HeldFont(), font);
    QCOMPARE(f.text->font(), font);
}

void TestUctUDText::savedPropertiesAreNotClamped()
{
    Fixture f;
    uctUDText::SavedProperties saved;
    // The saved value keeps its default of 0, which lies below this Min. Reading must leave it
    // there, as the field shows 0 until it is set.
    saved.min = 1;
    saved.max = 255;
    saved.interval1 = 6000; // the setters' rule does not apply here
    saved.locked = true;
    saved.enabled = false;
    saved.forceNumeric = false;
    QSignalSpy change(f.field, &uctUDText::Change);
    f.field->ReadProperties(saved);

    QCOMPARE(f.field->value(), 0.0);
    QCOMPARE(f.text->text(), QStringLiteral("0"));
    QCOMPARE(f.field->Interval1(), 6000);
    QVERIFY(f.field->Locked());
    QVERIFY(!f.field->SpinnerEnabled());
    QVERIFY(!f.field->ForceNumeric());
    QCOMPARE(change.count(), 0);

    // The bounds that were read do apply from the next assignment on: the same 0 now becomes 1.
    f.field->setValue(0);
    QCOMPARE(f.text->text(), QStringLiteral("1"));
    QCOMPARE(f.field->value(), 1.0);
}

void TestUctUDText::writtenPropertiesLeaveOutDefaults()
{
    uctUDText field;
    uctUDText::SavedProperties saved;
    field.ReadProperties(saved);
    QStringList names;
    for (const auto &[name, value] : field.WriteProperties()) {
        names << name;
    }
    // These seven are written even with default settings, while the rest appear once they differ.
    // The comparison also fixes the order of the names.
    QCOMPARE(names,
             (QStringList{"Max", "Min", "Increment", "Value", "Interval1", "Interval2", "Font"}));

    field.setLocked(true);
    field.setBackColor(QColor(1, 2, 3));
    field.setForceNumeric(false);
    // Emptied so that the second list starts afresh and does not follow the first.
    names.clear();
    for (const auto &[name, value] : field.WriteProperties()) {
        names << name;
    }
    // The three changed properties take their places between Interval2 and Font, and not at the
    // end or in the order in which they were set.
    QCOMPARE(names, (QStringList{"Max", "Min", "Increment", "Value", "Interval1", "Interval2",
                                 "BackColor", "Locked", "ForceNumeric", "Font"}));
}

// Creates the QApplication before any test runs, as widgets, clipboard and timers need it.
QTEST_MAIN(TestUctUDText)
#include "tst_uctudtext.moc"
