#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <optional>
#include <utility>

class QLineEdit;
class QTimer;

namespace vz4 {

// The vertical two-arrow spinner of a numeric field (objectName "UpDown1"). The upper half is the
// up button, the lower half (from the middle down) the down button. A left press on a half clicks
// that button at once; the spinner does not repeat by itself (the field does). It reports every
// press and release with the button and the pointer position, as the field's repeat needs them.
class UpDownSpinner : public QWidget
{
    Q_OBJECT
public:
    explicit UpDownSpinner(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // Whether a press at position is on the upper (up) arrow.
    bool IsUpperHalf(QPointF position) const;

signals:
    void UpClick();
    void DownClick();
    void MouseDown(Qt::MouseButton button, QPointF position);
    void MouseUp(Qt::MouseButton button, QPointF position);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    enum class Pressed { None, Up, Down };
    Pressed m_pressed = Pressed::None;
};

// The editor's numeric entry field: a right-aligned text box ("Text1") with a spinner ("UpDown1")
// at its right edge and three repeat timers ("Timer1" steps up, "Timer2" steps down, "Timer3"
// switches to the fast interval). It holds one number, value, kept between Min and Max once it has
// been set, stepped or typed.
//
// C++ accessors of the properties (the Qt property name first):
//   value         value() / setValue(double)
//   Min, Max      Min() / setMin(double), Max() / setMax(double)
//   Increment     Increment() / setIncrement(double)
//   Interval1     Interval1() / setInterval1(int): 1 to 4999 taken, anything else ignored
//   Interval2     Interval2() / setInterval2(int): the same rule
//   Locked        Locked() / setLocked(bool): the text box's read-only flag
//   ForceNumeric  ForceNumeric() / setForceNumeric(bool)
//   BackColor     BackColor() / setBackColor(const QColor &)
//   ForeColor     ForeColor() / setForeColor(const QColor &)
//   Enabled       SpinnerEnabled() / setSpinnerEnabled(bool): the spinner only
//   Font          HeldFont() / setHeldFont(const QFont &)
// Enabled and Font are named apart from QWidget::setEnabled and QWidget::setFont, which keep their
// usual meaning for the whole widget.
//
// Signals: Click() when the text box is clicked, Change() after each accepted change of the text.
//
// Up and Down keys in the text box and the mouse wheel step as the arrow buttons do (StepUp and
// StepDown), and only while the spinner is enabled; PageUp and PageDown step by PageStep(). Screen
// readers see a spin box named by the accessible name or the label whose buddy the field is, with
// its value, range and step.
class uctUDText : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QFont Font READ HeldFont WRITE setHeldFont)
    Q_PROPERTY(QColor BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(QColor ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(double Max READ Max WRITE setMax)
    Q_PROPERTY(double Min READ Min WRITE setMin)
    Q_PROPERTY(double Increment READ Increment WRITE setIncrement)
    Q_PROPERTY(double value READ value WRITE setValue)
    Q_PROPERTY(int Interval1 READ Interval1 WRITE setInterval1)
    Q_PROPERTY(int Interval2 READ Interval2 WRITE setInterval2)
    Q_PROPERTY(bool Locked READ Locked WRITE setLocked)
    Q_PROPERTY(bool Enabled READ SpinnerEnabled WRITE setSpinnerEnabled)
    Q_PROPERTY(bool ForceNumeric READ ForceNumeric WRITE setForceNumeric)

public:
    // The per-instance saved properties a hosting form keeps, with the defaults used when a
    // property is missing.
    struct SavedProperties
    {
        double max = 100;
        double min = 0;
        double increment = 1;
        double value = 0;
        int interval1 = 200;
        int interval2 = 20;
        QColor foreColor = QColor(0, 0, 0);
        QColor backColor = QColor(255, 255, 255);
        bool locked = false;
        bool enabled = true;
        bool forceNumeric = true;
        std::optional<QFont> font; // none: the font held at reading time
    };

    explicit uctUDText(QWidget *parent = nullptr);

    double value() const { return m_value; }
    // The step of PageUp and PageDown: a tenth of the range, at least 10.
    double PageStep() const;
    // Clamps to [Min, Max] and shows the display form; a changed text runs the text-change pass.
    void setValue(double newValue);

    double Min() const { return m_min; }
    void setMin(double min); // value and text untouched
    double Max() const { return m_max; }
    void setMax(double max); // value and text untouched
    double Increment() const { return m_increment; }
    void setIncrement(double increment);

    int Interval1() const { return m_interval1; }
    void setInterval1(int milliseconds);
    int Interval2() const { return m_interval2; }
    void setInterval2(int milliseconds);

    bool Locked() const;
    void setLocked(bool locked);
    bool ForceNumeric() const { return m_forceNumeric; }
    void setForceNumeric(bool forceNumeric);

    QColor BackColor() const;
    void setBackColor(const QColor &color);
    QColor ForeColor() const;
    void setForeColor(const QColor &color);

    bool SpinnerEnabled() const;
    void setSpinnerEnabled(bool enabled);

    QFont HeldFont() const { return m_font; }
    void setHeldFont(const QFont &font);

    // value + Increment, capped at Max (Min not tested); shows the result.
    void StepUp();
    // value - Increment, raised to Min (Max not tested); shows the result.
    void StepDown();

    // Takes a saved property set as the hosting form does once at creation: no clamping, the text
    // box keeps its text, the interval rule of the setters does not apply.
    void ReadProperties(const SavedProperties &properties);
    // The saved properties in their fixed order, leaving out those equal to their default.
    QList<std::pair<QString, QVariant>> WriteProperties() const;

    // The text the field shows for a number: the shortest plain decimal (no exponent; integral
    // values with all their digits and without a point, others up to 15 significant digits).
    static QString DisplayForm(double number);
    // The numeric test: optional blanks, an optional sign, digits with an optional point and
    // fraction, an optional exponent, optional blanks; nothing else. Gives the number the text
    // denotes (beyond a double: the infinity of its sign, or zero), or none when not numeric.
    static std::optional<double> ParseNumber(const QString &text);
    // Full-width letters, digits and signs to ASCII, the ideographic space to a space and
    // full-width katakana to half-width katakana; other characters unchanged.
    static QString NarrowForm(const QString &text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The name a screen reader gives the field: its accessible name, else the caption of the
    // label whose buddy it is.
    QString AccessibleCaption() const;

signals:
    void Click();
    void Change();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // steps times StepUp (positive) or StepDown (negative), as a press of the arrow buttons;
    // false when the spinner is disabled.
    bool StepByUser(int steps);
    // PageUp and PageDown: the value moves by PageStep() towards Max (direction > 0) or Min,
    // and stops at the bound; false when the spinner is disabled.
    bool StepPageByUser(int direction);
    void LayOut();
    void SetBoxText(const QString &text);
    void OnTextChanged();
    void OnSpinnerMouseDown(Qt::MouseButton button, QPointF position);
    void OnSpinnerMouseUp();
    void OnFastIntervalTick();

    QLineEdit *m_text = nullptr;
    UpDownSpinner *m_spinner = nullptr;
    QTimer *m_timer1 = nullptr;
    QTimer *m_timer2 = nullptr;
    QTimer *m_timer3 = nullptr;

    double m_max = 100;
    double m_min = 0;
    double m_increment = 1;
    double m_value = 0;
    int m_interval1 = 200;
    int m_interval2 = 20;
    bool m_forceNumeric = true;
    QString m_lastAccepted;
    QFont m_font;
    bool m_textPressed = false;
    int m_wheelRest = 0;    // wheel turn not yet worth a step
    QString m_mirroredName; // the name last given to the text box from the caption
};

} // namespace vz4
