/*
 * A numeric field made of a line edit and a pair of up and down buttons, which share one double,
 * m_value, held between m_min and m_max. Buttons, repeat timers, arrow and page keys, the wheel
 * and setValue compute a new m_value first and then write its display form into the box; typing
 * goes the other way, from the box to m_value. Both paths meet in OnTextChanged, which runs on
 * each change of the text, checks and bounds it and emits Change. The event filter on the line
 * edit sees keys, input method, wheel and mouse before the box does, and the accessible class at
 * the top shows the pair to screen readers as one spin box.
 */
#include "uctUDText.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QHash>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTimer>
#include <QTransform>
#include <QWheelEvent>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

namespace vz4 {

namespace {

constexpr int kSpinnerWidthTwips = 240;
constexpr int kFastSwitchMilliseconds = 2000;
constexpr double kTwipsPerInch = 1440.0;
constexpr double kLeastPageStep = 10;

// At 96 dpi the 240 twips of the spinner give 240 * 96 / 1440 = 16 pixels. The lower limit of 1
// keeps a small measure from rounding to nothing.
int TwipsToPixels(int twips, int dpi)
{
    return qMax(1, qRound(twips * double(dpi) / kTwipsPerInch));
}

// The text colour of the field's text box; a disabled box keeps the greyed
// text of the style.
void PaintFore(QPalette &palette, const QColor &color)
{
    palette.setColor(QPalette::Active, QPalette::Text, color);
    palette.setColor(QPalette::Inactive, QPalette::Text, color);
}

// The background of the field's text box.
void PaintBack(QPalette &palette, const QColor &color)
{
    palette.setColor(QPalette::Base, color);
}

// The ten full-width digits are contiguous from U+FF10 to U+FF19, which is what lets
// MapFullWidthDigits find the value by subtraction: U+FF15 less 0xFF10 is 5, giving '5'.
bool IsFullWidthDigit(QChar c)
{
    return c.unicode() >= 0xFF10 && c.unicode() <= 0xFF19;
}

// Full-width digits typed on the keyboard become ASCII digits of the same value.
QString MapFullWidthDigits(const QString &text, bool *changed)
{
    QString mapped = text;
    *changed = false;
    // Works on a copy, so the event's own text stays as it was; the flag tells the caller whether
    // a replacement event is needed at all.
    for (QChar &c : mapped) {
        if (IsFullWidthDigit(c)) {
            c = QChar(u'0' + (c.unicode() - 0xFF10));
            *changed = true;
        }
    }
    return mapped;
}

// Full-width katakana (and the kana signs that have a half-width form) to half-width katakana.
const QHash<char16_t, char16_t> &HalfWidthKana()
{
    // Built once, at the first call, and shared by all fields from then on; callers get a
    // reference and only read it.
    static const QHash<char16_t, char16_t> table = [] {
        QHash<char16_t, char16_t> map;
        // The pairs come from Qt's Unicode data instead of a typed list: half-width U+FF71
        // decomposes to U+30A2, so the map gets U+30A2 -> U+FF71. The half-width sound marks
        // decompose to the combining U+3099 and U+309A, which NarrowForm relies on; the spacing
        // marks are not reached this way and are added after the loop.
        for (char16_t half = 0xFF61; half <= 0xFF9F; ++half) {
            const QChar c(half);
            const QString wide = c.decomposition();
            if (c.decompositionTag() == QChar::Narrow && wide.size() == 1) {
                map.insert(wide.at(0).unicode(), half);
            }
        }
        // The spacing voiced and semi-voiced sound marks.
        map.insert(0x309B, 0xFF9E);
        map.insert(0x309C, 0xFF9F);
        return map;
    }();
    return table;
}

// What a screen reader sees of a numeric field: a spin box with its name (the accessible name, or
// the caption of the label whose buddy it is) and its value, range and step.
class UDTextAccessible : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit UDTextAccessible(uctUDText *field) : QAccessibleWidget(field, QAccessible::SpinBox) {}

    // The cast holds because the factory below creates this object for uctUDText widgets only.
    uctUDText *field() const { return static_cast<uctUDText *>(widget()); }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The value interface is a second base class, so its address differs from that of the
        // object; the cast must happen before the pointer turns into void *, or the caller would
        // read the wrong base.
        if (type == QAccessible::ValueInterface) {
            return static_cast<QAccessibleValueInterface *>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Name) {
            return field()->AccessibleCaption();
        }
        // Reads what the box shows, which can be text that is no number while ForceNumeric is off.
        // The box is looked up by the object name the constructor gives it, so the two names have
        // to stay equal.
        if (type == QAccessible::Value) {
            return field()->findChild<QLineEdit *>(QStringLiteral("Text1"))->text();
        }
        return QAccessibleWidget::text(type);
    }

    QVariant currentValue() const override { return field()->value(); }
    // As far as the user could change the value by hand.
    void setCurrentValue(const QVariant &value) override
    {
        // Either way of changing the value is enough: a locked box can still be stepped by the
        // buttons, and a field with disabled buttons can still be typed into. setValue then
        // applies the bounds.
        if (field()->isEnabled() && (field()->SpinnerEnabled() || !field()->Locked())) {
            field()->setValue(value.toDouble());
        }
    }
    QVariant maximumValue() const override { return field()->Max(); }
    QVariant minimumValue() const override { return field()->Min(); }
    QVariant minimumStepSize() const override { return field()->Increment(); }
};

// Qt asks each installed factory by class name, and a null result means the object is left to
// another factory. The type check comes before the static_cast, which does no checking of its own.
QAccessibleInterface *UDTextAccessibleFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String(uctUDText::staticMetaObject.className()) && object &&
        object->isWidgetType()) {
        return new UDTextAccessible(static_cast<uctUDText *>(object));
    }
    return nullptr;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// UpDownSpinner

UpDownSpinner::UpDownSpinner(QWidget *parent) : QWidget(parent)
{
    // The width is fixed once here, and the field's LayOut and size hints read it back through
    // width().
    setFixedWidth(TwipsToPixels(kSpinnerWidthTwips, logicalDpiX()));
    // A click on the buttons leaves the focus where it is, so typing can go on in the text box.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
}

QSize UpDownSpinner::sizeHint() const
{
    return {width(), 20};
}

QSize UpDownSpinner::minimumSizeHint() const
{
    return {width(), 8};
}

// mousePressEvent asks this for the first step and OnSpinnerMouseDown for the repeat timer, so
// both go the same way. At a height of 20, y = 9.5 is up and y = 10 is down.
bool UpDownSpinner::IsUpperHalf(QPointF position) const
{
    // The middle row itself belongs to the down button.
    return height() / 2.0 > position.y();
}

void UpDownSpinner::paintEvent(QPaintEvent *)
{
    // The style's own spin-box buttons, so the arrows follow the platform and its colour scheme.
    QStyleOptionSpinBox option;
    option.initFrom(this);
    option.rect = rect();
    option.frame = false;
    option.buttonSymbols = QAbstractSpinBox::UpDownArrows;
    option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    // Both arrows look available even at a bound: this widget does not know the value, and the
    // field's step methods do the limiting.
    option.stepEnabled = isEnabled()
                             ? QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled
                             : QAbstractSpinBox::StepNone;
    // initFrom copies focus and hover for the widget as a whole; they are taken out so that the
    // style draws no highlight over both buttons.
    option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    if (m_pressed != Pressed::None) {
        option.activeSubControls =
            m_pressed == Pressed::Up ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown;
        option.state |= QStyle::State_Sunken;
    }

    // The style places its buttons in a spin box of its own shape; they are mapped onto this
    // widget, which is the buttons alone.
    const QRect buttons =
        style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, this) |
        style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxDown, this);
    QPainter painter(this);
    // isValid rules out an empty rectangle, which would make the divisions below divide by zero.
    if (buttons.isValid() && buttons != rect()) {
        QTransform toWidget;
        // QTransform applies the operation added last to a point first, so the buttons move to the
        // origin and are then stretched. With buttons at x = 4, 12 wide, in a widget 16 wide, x =
        // 4 becomes 0 and x = 16 becomes 12 * 16 / 12 = 16.
        toWidget.scale(double(width()) / buttons.width(), double(height()) / buttons.height());
        toWidget.translate(-buttons.x(), -buttons.y());
        painter.setTransform(toWidget);
    }
    style()->drawComplexControl(QStyle::CC_SpinBox, &option, &painter, this);
}

void UpDownSpinner::mousePressEvent(QMouseEvent *event)
{
    const QPointF position = event->position();
    // Sent for any mouse button and ahead of the click signal, so the field has its repeat timers
    // running before the first step is taken. That first step comes from the click signal at once;
    // the timers only add the later ones.
    emit MouseDown(event->button(), position);
    if (event->button() == Qt::LeftButton) {
        if (IsUpperHalf(position)) {
            m_pressed = Pressed::Up;
            update();
            emit UpClick();
        } else {
            m_pressed = Pressed::Down;
            update();
            emit DownClick();
        }
    }
    event->accept();
}

void UpDownSpinner::mouseReleaseEvent(QMouseEvent *event)
{
    // Only the left button ends the pressed look, but MouseUp goes out for whichever button was
    // released.
    if (event->button() == Qt::LeftButton && m_pressed != Pressed::None) {
        m_pressed = Pressed::None;
        update();
    }
    emit MouseUp(event->button(), event->position());
    event->accept();
}

void UpDownSpinner::changeEvent(QEvent *event)
{
    // Qt hands no mouse release to a disabled widget, so a button disabled while held down would
    // go on being painted as sunken without this reset.
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        m_pressed = Pressed::None;
        update();
    }
    QWidget::changeEvent(event);
}

// ---------------------------------------------------------------------------------------------
// uctUDText

uctUDText::uctUDText(QWidget *parent) : QWidget(parent)
{
    // The static's initialiser runs once in the process, with the first field constructed, however
    // many fields follow.
    static const bool accessibleFactoryInstalled = [] {
        QAccessible::installFactory(UDTextAccessibleFactory);
        return true;
    }();
    Q_UNUSED(accessibleFactoryInstalled);

    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("Text1"));
    // Set before textChanged is connected, so building a field emits no Change.
    m_text->setText(QStringLiteral("0"));
    m_text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // As a spin box: the wheel gives the field the focus as it steps.
    m_text->setFocusPolicy(Qt::WheelFocus);
    m_text->installEventFilter(this);

    m_spinner = new UpDownSpinner(this);
    m_spinner->setObjectName(QStringLiteral("UpDown1"));

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer2 = new QTimer(this);
    m_timer2->setObjectName(QStringLiteral("Timer2"));
    m_timer3 = new QTimer(this);
    m_timer3->setObjectName(QStringLiteral("Timer3"));
    // Only the third timer has a fixed interval; the other two get theirs at each press in
    // OnSpinnerMouseDown.
    m_timer3->setInterval(kFastSwitchMilliseconds);

    // The fallback that OnTextChanged restores after refused input, so it has to hold a number
    // before the first edit.
    m_lastAccepted = m_text->text();
    m_font = m_text->font();
    // Focus given to the field as a whole lands in the text box.
    setFocusProxy(m_text);

    connect(m_text, &QLineEdit::textChanged, this, &uctUDText::OnTextChanged);
    connect(m_spinner, &UpDownSpinner::UpClick, this, &uctUDText::StepUp);
    connect(m_spinner, &UpDownSpinner::DownClick, this, &uctUDText::StepDown);
    connect(m_spinner, &UpDownSpinner::MouseDown, this, &uctUDText::OnSpinnerMouseDown);
    connect(m_spinner, &UpDownSpinner::MouseUp, this, &uctUDText::OnSpinnerMouseUp);
    connect(m_timer1, &QTimer::timeout, this, &uctUDText::StepUp);
    connect(m_timer2, &QTimer::timeout, this, &uctUDText::StepDown);
    connect(m_timer3, &QTimer::timeout, this, &uctUDText::OnFastIntervalTick);

    // A widget that is not yet shown gets its resize event later, so the children are placed by
    // the direct LayOut call that follows.
    resize(sizeHint());
    LayOut();
}

// Written so that NaN ends at the minimum: it is not greater than m_max, and it is not >= m_min
// either. With a range of 0 to 100, 150 becomes 100 and NaN becomes 0. When the box text changes,
// OnTextChanged parses it back into m_value, so a fraction is kept as displayed: 0.1 + 0.2 shows
// as 0.3 and is then stored as 0.3. When the text stays the same, no Change is emitted.
void uctUDText::setValue(double newValue)
{
    m_value = newValue;
    if (m_value > m_max) {
        m_value = m_max;
    }
    if (!(m_value >= m_min)) {
        m_value = m_min;
    }
    SetBoxText(DisplayForm(m_value));
}

// Stores the bound alone; the current value and the box are measured against it at the next
// setValue, step or text change. setMax works alike.
void uctUDText::setMin(double min)
{
    m_min = min;
}

void uctUDText::setMax(double max)
{
    m_max = max;
}

void uctUDText::setIncrement(double increment)
{
    m_increment = increment;
}

// Accepts 1 to 4999 and silently keeps the old interval for anything else. A zero would make a
// QTimer fire on every turn of the event loop.
void uctUDText::setInterval1(int milliseconds)
{
    if (milliseconds > 0 && milliseconds < 5000) {
        m_interval1 = milliseconds;
    }
}

void uctUDText::setInterval2(int milliseconds)
{
    if (milliseconds > 0 && milliseconds < 5000) {
        m_interval2 = milliseconds;
    }
}

bool uctUDText::Locked() const
{
    return m_text->isReadOnly();
}

void uctUDText::setLocked(bool locked)
{
    m_text->setReadOnly(locked);
}

void uctUDText::setForceNumeric(bool forceNumeric)
{
    m_forceNumeric = forceNumeric;
}

// The palette of the text box is the only store for both colours; there is no separate field to
// keep in step.
QColor uctUDText::BackColor() const
{
    return m_text->palette().color(QPalette::Active, QPalette::Base);
}

void uctUDText::setBackColor(const QColor &color)
{
    QPalette palette = m_text->palette();
    PaintBack(palette, color);
    m_text->setPalette(palette);
}

QColor uctUDText::ForeColor() const
{
    return m_text->palette().color(QPalette::Active, QPalette::Text);
}

void uctUDText::setForeColor(const QColor &color)
{
    QPalette palette = m_text->palette();
    PaintFore(palette, color);
    m_text->setPalette(palette);
}

bool uctUDText::SpinnerEnabled() const
{
    // isEnabledTo leaves the field's own state out, so disabling the whole field does not alter
    // this setting or what WriteProperties saves. The step methods ask isEnabled instead, which
    // does include the parents.
    return m_spinner->isEnabledTo(this);
}

void uctUDText::setSpinnerEnabled(bool enabled)
{
    m_spinner->setEnabled(enabled);
}

void uctUDText::setHeldFont(const QFont &font)
{
    m_font = font;
    m_text->setFont(m_font);
    LayOut();
}

// Checks only the bound it moves towards: from 90 with an increment of 30 and a maximum of 100,
// the sum of 120 becomes 100. A result below the minimum, as a negative increment can give, is put
// right by OnTextChanged. At the bound the text stays the same, so a repeating timer causes no
// further Change.
void uctUDText::StepUp()
{
    m_value = m_value + m_increment;
    if (m_value > m_max) {
        m_value = m_max;
    }
    SetBoxText(DisplayForm(m_value));
}

void uctUDText::StepDown()
{
    m_value = m_value - m_increment;
    if (!(m_value >= m_min)) {
        m_value = m_min;
    }
    SetBoxText(DisplayForm(m_value));
}

// Returns whether the input was used, not whether the value moved: a key pressed at a bound still
// counts as handled and does not reach the text box.
bool uctUDText::StepByUser(int steps)
{
    // Keys and the wheel step as the arrow buttons do, so only where the buttons would.
    if (!m_spinner->isEnabled() || steps == 0) {
        return false;
    }
    // Single steps, so each one that alters the text brings its own Change.
    for (int i = 0; i < std::abs(steps); ++i) {
        if (steps > 0) {
            StepUp();
        } else {
            StepDown();
        }
    }
    return true;
}

// Independent of the increment and never below 10: a range of 0 to 1000 pages by 100, while 0 to
// 50 would give 5 and pages by 10.
double uctUDText::PageStep() const
{
    return std::max(kLeastPageStep, std::round((m_max - m_min) / 10));
}

bool uctUDText::StepPageByUser(int direction)
{
    if (!m_spinner->isEnabled() || direction == 0) {
        return false;
    }
    // A page is a tenth of the range, as one value set: the bounds hold, and
    // the box changes once.
    const double stepped = m_value + (direction > 0 ? PageStep() : -PageStep());
    // Only the bound ahead can be crossed: from 45 in a range of 0 to 50, a page up reaches 55 and
    // is held at 50.
    m_value = direction > 0 ? std::min(stepped, m_max) : std::max(stepped, m_min);
    SetBoxText(DisplayForm(m_value));
    return true;
}

void uctUDText::wheelEvent(QWheelEvent *event)
{
    // One step for every notch (120 eighths of a degree), fine-grained wheels adding up to one.
    m_wheelRest += event->angleDelta().y();
    // Integer division truncates towards zero, so the remainder keeps its sign in both directions.
    // Three deltas of 50 give 150, which is one step with 30 carried over; -150 gives one step
    // down and -30.
    const int steps = m_wheelRest / 120;
    m_wheelRest -= steps * 120;
    if (m_spinner->isEnabled()) {
        StepByUser(steps);
        // Accepted even when no full notch has built up yet, so that a fine-grained wheel does not
        // scroll the page around the field between steps.
        event->accept();
    } else {
        // The remainder is dropped so that turning the wheel over disabled buttons does not count
        // once they are enabled. Ignoring the event lets a parent scroll with it.
        m_wheelRest = 0;
        event->ignore();
    }
}

// An explicit accessible name wins over a label. Only labels that share the field's parent are
// searched, and the buddy must be this field, not its inner text box; with no match the caption is
// empty.
QString uctUDText::AccessibleCaption() const
{
    if (!accessibleName().isEmpty()) {
        return accessibleName();
    }
    if (parentWidget()) {
        for (const QLabel *label :
             parentWidget()->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
            if (label->buddy() == this) {
                QString caption = label->text();
                // The mnemonic marker is no part of the caption read out.
                caption.replace(QRegularExpression(QStringLiteral("&(.)")), QStringLiteral("\\1"));
                return caption;
            }
        }
    }
    return QString();
}

void uctUDText::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The text box holds the focus, so it carries the field's name for a screen reader too; the
    // labels are set up by the time the page shows.
    if (m_text->accessibleName().isEmpty() || m_text->accessibleName() == m_mirroredName) {
        m_mirroredName = AccessibleCaption();
        m_text->setAccessibleName(m_mirroredName);
    }
}

void uctUDText::ReadProperties(const SavedProperties &properties)
{
    m_max = properties.max;
    m_min = properties.min;
    m_increment = properties.increment;
    m_value = properties.value;
    m_interval1 = properties.interval1;
    m_interval2 = properties.interval2;
    // Both colours in one palette: the text box takes a new palette once.
    QPalette palette = m_text->palette();
    PaintFore(palette, properties.foreColor);
    PaintBack(palette, properties.backColor);
    m_text->setPalette(palette);
    m_text->setReadOnly(properties.locked);
    m_spinner->setEnabled(properties.enabled);
    m_forceNumeric = properties.forceNumeric;
    // Without a saved font the present one stays.
    setHeldFont(properties.font.value_or(m_font));
}

// Bounds, increment, value, intervals and font are always in the list; the others appear only
// where they differ from a default-constructed SavedProperties, so a change to those defaults
// changes which entries are written.
QList<std::pair<QString, QVariant>> uctUDText::WriteProperties() const
{
    const SavedProperties defaults;
    QList<std::pair<QString, QVariant>> saved;
    saved.append({QStringLiteral("Max"), m_max});
    saved.append({QStringLiteral("Min"), m_min});
    saved.append({QStringLiteral("Increment"), m_increment});
    saved.append({QStringLiteral("Value"), m_value});
    saved.append({QStringLiteral("Interval1"), m_interval1});
    saved.append({QStringLiteral("Interval2"), m_interval2});
    if (ForeColor() != defaults.foreColor) {
        saved.append({QStringLiteral("ForeColor"), ForeColor()});
    }
    if (BackColor() != defaults.backColor) {
        saved.append({QStringLiteral("BackColor"), BackColor()});
    }
    if (Locked() != defaults.locked) {
        saved.append({QStringLiteral("Locked"), Locked()});
    }
    if (SpinnerEnabled() != defaults.enabled) {
        saved.append({QStringLiteral("Enabled"), SpinnerEnabled()});
    }
    if (m_forceNumeric != defaults.forceNumeric) {
        saved.append({QStringLiteral("ForceNumeric"), m_forceNumeric});
    }
    saved.append({QStringLiteral("Font"), m_font});
    return saved;
}

// Plain decimal notation without an exponent, which ParseNumber can read back for any finite
// number. Integral values take a path of their own, since 15 digits would not hold the larger ones
// exactly.
QString uctUDText::DisplayForm(double number)
{
    if (!std::isfinite(number)) {
        return QString::number(number);
    }
    if (number == 0) {
        return QStringLiteral("0"); // also for -0
    }
    if (std::trunc(number) == number) {
        // Every digit of an integral value, so that the text holds the very same number.
        char buffer[400];
        // The largest double has 309 digits before the point, so the buffer has room for it and a
        // sign.
        const auto [end, ec] =
            std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::fixed);
        if (ec == std::errc()) {
            return QString::fromLatin1(buffer, end - buffer);
        }
    }
    // Other values: 15 significant digits, correctly rounded: "-d.dddddddddddddde+XX".
    const QString scientific = QString::number(number, 'e', 14);
    const qsizetype ePos = scientific.indexOf(QLatin1Char('e'));
    const bool negative = scientific.startsWith(QLatin1Char('-'));
    QString digits = scientific.left(ePos);
    digits.remove(QLatin1Char('-'));
    digits.remove(QLatin1Char('.'));
    const int exponent = scientific.mid(ePos + 1).toInt();
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0'))) {
        digits.chop(1);
    }

    QString plain;
    if (exponent >= 0) {
        const qsizetype integerDigits = qsizetype(exponent) + 1;
        // Reached when rounding to 15 digits carries a fraction up to a whole number:
        // 99999999999999.99 leaves the digit "1" with exponent 14 and is filled with 14 zeros.
        // Otherwise the point falls among the digits: 12.5 has "125" and two integer digits.
        if (digits.size() <= integerDigits) {
            plain = digits + QString(integerDigits - digits.size(), QLatin1Char('0'));
        } else {
            plain = digits.left(integerDigits) + QLatin1Char('.') + digits.mid(integerDigits);
        }
    } else {
        plain = QStringLiteral("0.") + QString(-exponent - 1, QLatin1Char('0')) + digits;
    }
    return negative ? QLatin1Char('-') + plain : plain;
}

// Gives no value for an empty text, a lone sign or point, "1e" or "1.2.3", while "5." and ".5" are
// numbers. OnTextChanged depends on this both to refuse input and to find the value.
std::optional<double> uctUDText::ParseNumber(const QString &text)
{
    // Blanks (spaces and tabs), a sign, digits with at most one point among,
    // before or after them, an exponent, blanks, and nothing else: no line
    // feed, no digit but 0 to 9. A scan by hand: a regular expression here
    // would load the expression engine with the first page shown.
    const qsizetype n = text.size();
    // Each helper checks the index against the length first, so the scan may ask about the
    // position just past the end.
    const auto isBlank = [&](qsizetype k) {
        return k < n && (text[k] == u' ' || text[k] == u'\t');
    };
    const auto isDigit = [&](qsizetype k) { return k < n && text[k] >= u'0' && text[k] <= u'9'; };
    const auto isSign = [&](qsizetype k) { return k < n && (text[k] == u'+' || text[k] == u'-'); };
    qsizetype i = 0;
    while (isBlank(i)) {
        ++i;
    }
    const bool negative = isSign(i) && text[i] == u'-';
    if (isSign(i)) {
        ++i;
    }
    const qsizetype first = i;
    qsizetype digits = 0;
    for (; isDigit(i); ++i) {
        ++digits;
    }
    if (i < n && text[i] == u'.') {
        for (++i; isDigit(i); ++i) {
            ++digits;
        }
    }
    // Counts the digits on both sides of the point together, which is how "." is refused and ".5"
    // is not.
    if (digits == 0) {
        return std::nullopt;
    }
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        if (isSign(i)) {
            ++i;
        }
        if (!isDigit(i)) {
            return std::nullopt;
        }
        while (isDigit(i)) {
            ++i;
        }
    }
    const qsizetype last = i;
    while (isBlank(i)) {
        ++i;
    }
    if (i != n) {
        return std::nullopt;
    }
    // from_chars takes neither leading blanks nor a leading plus, so only the part from the first
    // digit or point is passed on, with a minus put back if there was one. " +5 " becomes "5" and
    // "-1.5e2" gives -150.
    std::string number = QStringView(text).sliced(first, last - first).toLatin1().toStdString();
    if (negative) {
        number.insert(number.begin(), '-');
    }
    double result = 0;
    const char *begin = number.data();
    const char *end = begin + number.size();
    const auto [ptr, ec] = std::from_chars(begin, end, result, std::chars_format::general);
    // from_chars reports both extremes with the same error and leaves the result untouched, so a
    // second conversion tells them apart: 1e999 gives infinity, 1e-999 gives zero.
    if (ec == std::errc::result_out_of_range) {
        // Still a number, only beyond a double: too large gives the infinity of its sign (and so
        // the nearer bound), too small gives zero.
        const double nearest = QString::fromStdString(number).toDouble();
        return std::isinf(nearest) ? nearest : std::copysign(0.0, nearest);
    }
    if (ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return result;
}

// Turns wide forms into their plain characters, katakana into half-width ones, and leaves the rest
// as it is. The result can be longer than the input, since a voiced kana becomes two characters.
QString uctUDText::NarrowForm(const QString &text)
{
    const QHash<char16_t, char16_t> &kana = HalfWidthKana();
    QString narrow;
    narrow.reserve(text.size());
    for (const QChar c : text) {
        if (c.decompositionTag() == QChar::Wide) {
            narrow += c.decomposition();
            continue;
        }
        if (const auto found = kana.constFind(c.unicode()); found != kana.constEnd()) {
            narrow += QChar(found.value());
            continue;
        }
        if (c.decompositionTag() == QChar::Canonical) {
            // Voiced katakana: the half-width base followed by the half-width sound mark.
            const QString parts = c.decomposition();
            // U+30AC splits into U+30AB and the mark U+3099, giving U+FF76 and U+FF9E. Both parts
            // must be in the table, so an accented Latin letter or a voiced hiragana falls through
            // unchanged.
            if (parts.size() == 2) {
                const auto base = kana.constFind(parts.at(0).unicode());
                const auto mark = kana.constFind(parts.at(1).unicode());
                if (base != kana.constEnd() && mark != kana.constEnd() &&
                    (parts.at(1).unicode() == 0x3099 || parts.at(1).unicode() == 0x309A)) {
                    narrow += QChar(base.value());
                    narrow += QChar(mark.value());
                    continue;
                }
            }
        }
        narrow += c;
    }
    return narrow;
}

QSize uctUDText::sizeHint() const
{
    return {m_spinner->width() + 56, qMax(m_text->sizeHint().height(), 16)};
}

QSize uctUDText::minimumSizeHint() const
{
    return {m_spinner->width() + 16, qMax(m_text->minimumSizeHint().height(), 16)};
}

// Returning true keeps the event from the text box; leaving the switch lets the box handle it as
// usual.
bool uctUDText::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_text) {
        return QWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::KeyPress:
        // The keypad flag is disregarded, so arrows on the number pad step too, while combinations
        // with Shift, Ctrl or Alt stay with the text box. If the buttons are disabled, nothing is
        // stepped and the key goes on as normal input.
        if (const auto *press = static_cast<QKeyEvent *>(event);
            (press->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            const int key = press->key();
            const bool stepped = (key == Qt::Key_Up || key == Qt::Key_Down)
                                     ? StepByUser(key == Qt::Key_Up ? 1 : -1)
                                     : (key == Qt::Key_PageUp || key == Qt::Key_PageDown) &&
                                           StepPageByUser(key == Qt::Key_PageUp ? 1 : -1);
            if (stepped) {
                event->accept();
                return true;
            }
        }
        if (m_forceNumeric) {
            auto *key = static_cast<QKeyEvent *>(event);
            bool changed = false;
            const QString mapped = MapFullWidthDigits(key->text(), &changed);
            if (changed) {
                QKeyEvent replacement(key->type(), key->key(), key->modifiers(),
                                      key->nativeScanCode(), key->nativeVirtualKey(),
                                      key->nativeModifiers(), mapped, key->isAutoRepeat(),
                                      key->count());
                // The replacement passes through this same filter, but its text holds no
                // full-width digit any more, so it goes on to the box and is not replaced again.
                // Its accepted state is copied back, so a key the box ignores can still reach the
                // parent.
                QCoreApplication::sendEvent(m_text, &replacement);
                event->setAccepted(replacement.isAccepted());
                return true;
            }
        }
        break;
    case QEvent::InputMethod:
        if (m_text->isReadOnly()) {
            // A locked text box takes no input, from the input method either.
            event->ignore();
            return true;
        }
        if (m_forceNumeric) {
            auto *input = static_cast<QInputMethodEvent *>(event);
            bool changed = false;
            const QString mapped = MapFullWidthDigits(input->commitString(), &changed);
            if (changed) {
                // Only the committed text is mapped; the composition in progress and the range to
                // be replaced are handed on as they came.
                QInputMethodEvent replacement(input->preeditString(), input->attributes());
                replacement.setCommitString(mapped, input->replacementStart(),
                                            input->replacementLength());
                QCoreApplication::sendEvent(m_text, &replacement);
                event->setAccepted(replacement.isAccepted());
                return true;
            }
        }
        break;
    case QEvent::Wheel:
        // Taken here too: a wheel event sent by a program stays with its receiver.
        wheelEvent(static_cast<QWheelEvent *>(event));
        // Stopping an accepted event here also keeps it from travelling up to the field's own
        // wheelEvent, where the same notch would count twice.
        if (event->isAccepted()) {
            return true;
        }
        break;
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            m_textPressed = true;
        }
        break;
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // A click needs both the press and the release of the left button, with the release inside
        // the box; dragging out and letting go emits nothing.
        if (mouse->button() == Qt::LeftButton && m_textPressed) {
            m_textPressed = false;
            if (m_text->rect().contains(mouse->position().toPoint())) {
                emit Click();
            }
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void uctUDText::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    LayOut();
}

// The buttons keep their width at the right edge and the box gets the rest: a field 100 wide with
// buttons of 16 gives a box of 84. When too little is left, both children keep their last
// geometry.
void uctUDText::LayOut()
{
    const int spinnerWidth = m_spinner->width();
    const int textWidth = width() - spinnerWidth;
    // The rule is in twips: nothing moves unless the text box would be wider than one twip.
    const double textWidthTwips = textWidth * kTwipsPerInch / logicalDpiX();
    if (!(textWidthTwips > 1.0)) {
        return;
    }
    m_text->setGeometry(0, 0, textWidth, height());
    m_spinner->setGeometry(textWidth, 0, spinnerWidth, height());
}

// QLineEdit emits textChanged from within setText, so OnTextChanged has finished when this returns
// and may have rewritten m_value. Callers therefore set m_value before the call.
void uctUDText::SetBoxText(const QString &text)
{
    // QLineEdit reports no change when the text stays the same, so no pass runs then.
    m_text->setText(text);
}

// Runs for every change of the text box's text, also for the changes made here, so passes nest:
// a text set below runs its own pass to the end before this one goes on.
void uctUDText::OnTextChanged()
{
    if (m_forceNumeric) {
        // If narrowing alters the text, the nested pass has already checked it and may have put
        // back another, so the text is read again below instead of being reused.
        SetBoxText(NarrowForm(m_text->text()));
    }
    if (m_forceNumeric) {
        const QString current = m_text->text();
        // An empty box or a lone minus is refused as well. The pass started by restoring the old
        // text emits Change, so this one returns without a second.
        if (current.isEmpty() || !ParseNumber(current)) {
            SetBoxText(m_lastAccepted);
            return;
        }
    }
    m_lastAccepted = m_text->text();
    // With ForceNumeric off, text that is no number is accepted and Change is still emitted, but
    // m_value keeps its last number.
    if (const std::optional<double> number = ParseNumber(m_lastAccepted)) {
        const double n = *number;
        if (n >= m_min && !(n > m_max)) {
            m_value = n;
        } else if (n >= m_min) {
            // With a maximum of 100, typing 150 writes "100"; the nested pass stores 100 in both
            // m_value and m_lastAccepted and emits Change. This pass then goes on with the
            // corrected m_value and emits Change as well.
            SetBoxText(DisplayForm(m_max));
        } else {
            SetBoxText(DisplayForm(m_min));
        }
    }
    // Skips building the event unless an assistive tool is in use.
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent changed(this, m_value);
        QAccessible::updateAccessibility(&changed);
    }
    emit Change();
}

void uctUDText::OnSpinnerMouseDown(Qt::MouseButton button, QPointF position)
{
    if (button != Qt::LeftButton) {
        return;
    }
    if (m_spinner->IsUpperHalf(position)) {
        // Set at every press, because an earlier long hold leaves the fast interval in the timer.
        m_timer1->setInterval(m_interval1);
        m_timer1->start();
    } else {
        m_timer2->setInterval(m_interval1);
        m_timer2->start();
    }
    // Counts the 2000 ms from this press; until then steps repeat at m_interval1, afterwards at
    // m_interval2.
    m_timer3->start();
}

// Which direction was running is not recorded, so all three are stopped; stopping an idle timer
// does nothing.
void uctUDText::OnSpinnerMouseUp()
{
    m_timer1->stop();
    m_timer2->stop();
    m_timer3->stop();
}

// Setting the interval of an idle timer only stores it, so both can be changed here and only the
// one already running steps faster.
void uctUDText::OnFastIntervalTick()
{
    m_timer1->setInterval(m_interval2);
    m_timer2->setInterval(m_interval2);
}

} // namespace vz4
