/*
 * Turns a live widget tree into C++ source text. Writer's two entry points, window and page, reset
 * its state and walk the tree depth first, appending statements to one code string while a map
 * remembers which variable stands for which live widget. Widgets are written before the layout
 * that arranges them, because layout items are resolved through that map. File then joins the
 * finished functions under a header with the helpers that the written statements call, so a
 * function compiles only together with that header.
 */
#pragma once

// Writes the C++ code that builds a shown window's widget tree again with
// plain Qt classes: each widget of ours as its nearest Qt base class, with the
// same children, texts, entries, selections, check states, sizes, palettes,
// fonts, layouts (margins, spacing, grid cells, stretches, alignments,
// spacers) and menus, and hidden where the window's widget is hidden. The
// inner parts that a Qt widget makes for itself (a combo box's list, a tab
// widget's bar, a list's scroll bars) are left to the Qt class, as they are
// in the window. Behaviour (signals, timers, event filters) is not copied:
// the code builds the screen a user sees, nothing more.
//
// The start-up floor (start_floor.cpp) runs the code that
// vz_make_start_floor wrote from the editor's window at its first paint; a
// test writes it again from the window and compares.

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QString>
#include <QStringList>
#include <QTabWidget>
#include <QWidget>

namespace vz4 {

namespace ScreenCode {

// Whether the class is one of Qt's: "Q" and a capital (QueenPage is ours).
inline bool isQtClass(const char *name)
{
    // QLabel passes because a capital follows the Q, while QueenPage fails at its u. For a name of
    // one letter, name[1] is the terminating null, so the test is false without reading past the
    // end.
    return name[0] == 'Q' && name[1] >= 'A' && name[1] <= 'Z';
}

// The nearest Qt class of o's class.
inline QString qtClassOf(const QObject *o)
{
    // Climbs from the object's own class towards QObject and stops at the first Qt name, so a
    // class derived from QLabel gives QLabel. QObject itself passes the test, so the fallback
    // after the loop is a formality for widgets and layouts.
    const QMetaObject *meta = o->metaObject();
    while (meta && !isQtClass(meta->className())) {
        meta = meta->superClass();
    }
    return meta ? QString::fromLatin1(meta->className()) : QStringLiteral("QWidget");
}

// Returns text as a C++ string literal expression. Quotes and backslashes are escaped so that they
// cannot end or alter the literal; characters beyond ASCII go out unchanged.
inline QString literal(const QString &text)
{
    QString out = QStringLiteral("QStringLiteral(\"");
    for (const QChar c : text) {
        if (c == u'"' || c == u'\\') {
            out += u'\\';
            out += c;
        } else if (c.unicode() < 0x20) {
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        } else {
            out += c;
        }
    }
    return out + QStringLiteral("\")");
}

inline QString num(qreal v)
{
    return QString::number(v);
}

// The flags go out as one number, so a combination needs no names: AlignLeft | AlignVCenter is 0x1
// | 0x80 and becomes Qt::Alignment(129).
inline QString alignment(Qt::Alignment a)
{
    return QStringLiteral("Qt::Alignment(%1)").arg(int(a));
}

// Holds the state of one walk: the code so far, the variable names and the counter. The map's keys
// are pointers to live widgets, so the tree must not change during a call.
class Writer
{
public:
    // The code of a function name(QMainWindow &window) that builds window's screen.
    QString window(const QMainWindow *window, const QString &function)
    {
        begin();
        // The written function receives a reference while widget constructors take a pointer, so
        // the root's name is its address.
        m_names[window] = QStringLiteral("(&window)");
        line(QStringLiteral("window.setWindowTitle(%1);").arg(literal(window->windowTitle())));
        line(QStringLiteral("window.resize(%1, %2);").arg(window->width()).arg(window->height()));
        // menuWidget only looks, whereas menuBar would create an empty bar in a window that has
        // none and so change the screen being copied.
        if (const auto *bar = qobject_cast<const QMenuBar *>(window->menuWidget())) {
            for (QAction *action : bar->actions()) {
                menu(QStringLiteral("window.menuBar()"), action);
            }
        }
        // Besides the menu bar, only the central widget is followed; tool bars, docks and a status
        // bar get no code.
        if (QWidget *central = window->centralWidget()) {
            const QString name = widget(central, QStringLiteral("(&window)"));
            line(QStringLiteral("window.setCentralWidget(%1);").arg(name));
        }
        // The body is joined with + instead of going through arg, so a percent sign in a widget's
        // text is not taken for a place marker.
        return QStringLiteral("void %1(QMainWindow &window)\n{\n").arg(function) + m_code +
               QStringLiteral("}\n");
    }

    // The code of a function name(QWidget &page) that builds the widgets and
    // the layout of page (a plain QWidget, such as a tab's page) into page.
    QString page(const QWidget *page, const QString &function)
    {
        begin();
        m_names[page] = QStringLiteral("(&page)");
        // Writes the contents alone: the page's own properties, such as its palette or minimum
        // size, stay as the caller of the written function made them.
        children(page, QStringLiteral("(&page)"));
        return QStringLiteral("void %1(QWidget &page)\n{\n").arg(function) + m_code +
               QStringLiteral("}\n");
    }

private:
    // Drops the code, names and numbering of an earlier call, so one Writer can write several
    // functions and the variables of each are numbered from 1.
    void begin()
    {
        m_code.clear();
        m_names.clear();
        m_count = 0;
    }

    void line(const QString &text) { m_code += QStringLiteral("    ") + text + u'\n'; }

    // w's own widgets and its layout, into the widget name.
    void children(const QWidget *w, const QString &name)
    {
        // Qt keeps children in stacking order, so creating them in this order lets overlapping
        // widgets cover each other as they do in the window. Children that are windows themselves,
        // such as menus and dialogs, are skipped, and so are objects that are not widgets.
        for (QObject *child : w->children()) {
            auto *c = qobject_cast<QWidget *>(child);
            if (c && !c->isWindow()) {
                widget(c, name);
            }
        }
        // Comes after the loop because item() looks up the variable of each widget the layout
        // holds, and that variable must already be declared in the written code.
        if (w->layout()) {
            layout(w->layout(), name, true);
        }
    }

    // Writes one action and, by recursion, everything in its submenu. The owner is an expression
    // for a pointer, either the window's menu bar or a variable such as m2, so the same statements
    // fit both levels. Of a plain action, the text, checkability and check state are written.
    void menu(const QString &owner, QAction *action)
    {
        if (action->isSeparator()) {
            line(owner + QStringLiteral("->addSeparator();"));
            return;
        }
        if (QMenu *sub = action->menu()) {
            const QString name = QStringLiteral("m%1").arg(++m_count);
            line(QStringLiteral("QMenu *%1 = %2->addMenu(%3);")
                     .arg(name, owner, literal(sub->title())));
            for (QAction *a : sub->actions()) {
                menu(name, a);
            }
            return;
        }
        const QString add = QStringLiteral("%1->addAction(%2)").arg(owner, literal(action->text()));
        if (!action->isCheckable()) {
            line(add + u';');
            return;
        }
        line(QStringLiteral("%1->setCheckable(true);").arg(add));
        // The new action has no variable of its own, so it is found again as the last action of
        // its owner. This line must therefore directly follow the one that adds it.
        line(QStringLiteral("%1->actions().constLast()->setChecked(%2);")
                 .arg(owner,
                      action->isChecked() ? QStringLiteral("true") : QStringLiteral("false")));
    }

    // Children that the code builds itself: the widgets that our code put
    // there. A Qt widget's own parts are left to its class.
    static bool buildsChildren(const QWidget *w)
    {
        // Compares the exact Qt class and not the inheritance: a list widget is a QFrame too, and
        // a cast would let its viewport and scroll bars be written a second time beside those Qt
        // makes.
        const QString cls = qtClassOf(w);
        return cls == QLatin1String("QWidget") || cls == QLatin1String("QFrame") ||
               cls == QLatin1String("QGroupBox") || cls == QLatin1String("QTabWidget");
    }

    // Creates w under the widget parentName and returns its variable.
    QString widget(QWidget *w, const QString &parentName)
    {
        const QString cls = qtClassOf(w);
        const QString name = QStringLiteral("w%1").arg(++m_count);
        // Recorded before anything else is written for w, so that the layout of its parent can
        // refer to it later.
        m_names[w] = name;
        // Where there is a layout, the size hint follows from it and the layout is written too, so
        // only a widget without one needs its hint fixed as numbers.
        if (cls == QLatin1String("QWidget") && !w->layout() && w->sizeHint().isValid()) {
            // A widget of ours that tells its layout its size (a numeric
            // field; a plain QWidget without a layout has no size hint), which
            // a plain QWidget would leave to be squeezed to nothing.
            line(QStringLiteral("auto *%1 = new HintedWidget(%2, %3, %4, %5, %6);")
                     .arg(name)
                     .arg(w->sizeHint().width())
                     .arg(w->sizeHint().height())
                     .arg(w->minimumSizeHint().width())
                     .arg(w->minimumSizeHint().height())
                     .arg(parentName));
        } else {
            line(QStringLiteral("auto *%1 = new %2(%3);").arg(name, cls, parentName));
        }
        properties(w, name, cls);
        if (const auto *tabs = qobject_cast<const QTabWidget *>(w)) {
            for (int t = 0; t < tabs->count(); ++t) {
                // The page is written with its whole content first, then handed to the tab widget,
                // which takes it over from the parent it was created with.
                const QString page = widget(tabs->widget(t), name);
                line(QStringLiteral("%1->addTab(%2, %3);")
                         .arg(name, page, literal(tabs->tabText(t))));
            }
            // Set once all the tabs exist: the first tab added becomes current by itself, and an
            // index beyond the tabs present would have no effect.
            line(QStringLiteral("%1->setCurrentIndex(%2);").arg(name).arg(tabs->currentIndex()));
        } else if (buildsChildren(w)) {
            children(w, name);
        } else if (const auto *combo = qobject_cast<const QComboBox *>(w)) {
            // A combo box whose text field our code gave it.
            if (combo->lineEdit()) {
                line(QStringLiteral("%1->setLineEdit(new QLineEdit(%1));").arg(name));
                // A combo box supplies a default completer along with its text field, so it has to
                // be taken away again where the window's combo box has none.
                if (!combo->completer()) {
                    line(QStringLiteral("%1->setCompleter(nullptr);").arg(name));
                }
                line(QStringLiteral("%1->setInsertPolicy(QComboBox::InsertPolicy(%2));")
                         .arg(name)
                         .arg(int(combo->insertPolicy())));
            }
            QStringList entries;
            for (int i = 0; i < combo->count(); ++i) {
                // An entry's data is carried as a number: data 7 gives {text, 7}, and an entry
                // without data gives -1, which addEntries in the written file reads as none. Data
                // must therefore be zero or more to come through.
                const QVariant data = combo->itemData(i);
                entries << QStringLiteral("{%1, %2}")
                               .arg(literal(combo->itemText(i)))
                               .arg(data.isValid() ? data.toInt() : -1);
            }
            if (!entries.isEmpty()) {
                line(QStringLiteral("addEntries(%1, {%2});")
                         .arg(name, entries.join(QStringLiteral(", "))));
            }
            // Follows the entries because filling an empty combo box normally selects its first
            // entry; an index of -1 then restores an empty selection.
            line(QStringLiteral("%1->setCurrentIndex(%2);").arg(name).arg(combo->currentIndex()));
            if (combo->lineEdit()) {
                // Must come after the index, since selecting an entry replaces the text in the
                // field, and what the field shows may differ from the selected entry.
                line(QStringLiteral("%1->setEditText(%2);")
                         .arg(name, literal(combo->currentText())));
            }
        }
        // isHidden is also true for a widget that was never shown, so the second test asks for a
        // deliberate show or hide call. Tab pages are left out: their parent is the tab widget's
        // inner stack, whose parent is the QTabWidget, and the stack hides the pages that are not
        // current by itself.
        if (w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide) &&
            !qobject_cast<const QTabWidget *>(w->parentWidget() ? w->parentWidget()->parentWidget()
                                                                : nullptr)) {
            line(QStringLiteral("%1->hide();").arg(name));
        }
        return name;
    }

    // Writes what sets w apart from a fresh widget of its Qt class; most settings are left out
    // when they equal Qt's default. A new property belongs here, with its default as the test.
    void properties(const QWidget *w, const QString &name, const QString &cls)
    {
        const auto set = [&](const QString &what) { line(name + QStringLiteral("->") + what); };
        if (w->minimumSize() != QSize(0, 0)) {
            set(QStringLiteral("setMinimumSize(%1, %2);")
                    .arg(w->minimumWidth())
                    .arg(w->minimumHeight()));
        }
        // QWIDGETSIZE_MAX means no limit. A fixed size needs no statement of its own, as it
        // appears as equal minimum and maximum sizes.
        if (w->maximumSize() != QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)) {
            set(QStringLiteral("setMaximumSize(%1, %2);")
                    .arg(w->maximumWidth())
                    .arg(w->maximumHeight()));
        }
        const QSizePolicy policy = w->sizePolicy();
        // Other Qt classes choose a policy in their constructors, so the comparison with a bare
        // QWidget would mean nothing for them.
        if (policy != QWidget().sizePolicy() && cls == QLatin1String("QWidget")) {
            set(QStringLiteral("setSizePolicy(QSizePolicy::Policy(%1), QSizePolicy::Policy(%2));")
                    .arg(int(policy.horizontalPolicy()))
                    .arg(int(policy.verticalPolicy())));
        }
        // A position is written only where no layout of the parent decides it; under a layout the
        // geometry follows from the layout's own code.
        if (w->parentWidget() && !w->parentWidget()->layout() && !w->isWindow()) {
            const QRect g = w->geometry();
            set(QStringLiteral("setGeometry(%1, %2, %3, %4);")
                    .arg(g.x())
                    .arg(g.y())
                    .arg(g.width())
                    .arg(g.height()));
        }
        // Tests for a widget disabled itself. isEnabled would also be false for everything inside
        // a disabled parent, and the rebuilt parent passes that state on anyway.
        if (w->testAttribute(Qt::WA_ForceDisabled)) {
            set(QStringLiteral("setEnabled(false);"));
        }
        // Only a palette set on the widget itself counts; inherited colours come down from the
        // rebuilt parent.
        if (w->testAttribute(Qt::WA_SetPalette)) {
            const QPalette &p = w->palette();
            QStringList colors;
            for (const QPalette::ColorRole role :
                 {QPalette::Window, QPalette::WindowText, QPalette::Base, QPalette::Text,
                  QPalette::Button, QPalette::ButtonText, QPalette::Highlight,
                  QPalette::HighlightedText}) {
                // The colour is read from the palette's current group, and setColors applies it to
                // all groups. The u suffix is there because an opaque colour does not fit a signed
                // int: black is 4278190080u.
                colors << QStringLiteral("{%1, %2u}").arg(int(role)).arg(p.color(role).rgba());
            }
            line(QStringLiteral("setColors(%1, {%2});")
                     .arg(name, colors.join(QStringLiteral(", "))));
        }
        // As with palettes, an inherited font is not written. The braces give each f its own
        // scope, so many widgets in one function can use the name.
        if (w->testAttribute(Qt::WA_SetFont)) {
            line(QStringLiteral("{ QFont f; f.fromString(%1); %2->setFont(f); }")
                     .arg(literal(w->font().toString()), name));
        }
        if (const auto *label = qobject_cast<const QLabel *>(w)) {
            set(QStringLiteral("setText(%1);").arg(literal(label->text())));
            if (label->alignment() != (Qt::AlignLeft | Qt::AlignVCenter)) {
                set(QStringLiteral("setAlignment(%1);").arg(alignment(label->alignment())));
            }
            if (label->frameShape() != QFrame::NoFrame) {
                set(QStringLiteral("setFrameShape(QFrame::Shape(%1));")
                        .arg(int(label->frameShape())));
            }
        } else if (const auto *button = qobject_cast<const QAbstractButton *>(w)) {
            set(QStringLiteral("setText(%1);").arg(literal(button->text())));
            // Check boxes and radio buttons are checkable from the start; another button must be
            // made so before setChecked, which it would otherwise ignore.
            if (button->isCheckable() && !qobject_cast<const QCheckBox *>(w) &&
                !qobject_cast<const QRadioButton *>(w)) {
                set(QStringLiteral("setCheckable(true);"));
            }
            if (button->isChecked()) {
                set(QStringLiteral("setChecked(true);"));
            }
        } else if (const auto *group = qobject_cast<const QGroupBox *>(w)) {
            set(QStringLiteral("setTitle(%1);").arg(literal(group->title())));
        } else if (const auto *text = qobject_cast<const QLineEdit *>(w)) {
            set(QStringLiteral("setText(%1);").arg(literal(text->text())));
            if (text->isReadOnly()) {
                set(QStringLiteral("setReadOnly(true);"));
            }
            // 32767 is the default limit of QLineEdit. The text written above already obeyed the
            // widget's limit, so setting it afterwards cuts nothing off.
            if (text->maxLength() != 32767) {
                set(QStringLiteral("setMaxLength(%1);").arg(text->maxLength()));
            }
            if (text->alignment() != (Qt::AlignLeft | Qt::AlignVCenter)) {
                set(QStringLiteral("setAlignment(%1);").arg(alignment(text->alignment())));
            }
        } else if (const auto *list = qobject_cast<const QListWidget *>(w)) {
            if (list->uniformItemSizes()) {
                set(QStringLiteral("setUniformItemSizes(true);"));
            }
            QStringList entries;
            for (int row = 0; row < list->count(); ++row) {
                entries << literal(list->item(row)->text());
            }
            // The items come before the current row, which can name only a row that exists; -1
            // means that no row is current.
            if (!entries.isEmpty()) {
                set(QStringLiteral("addItems({%1});").arg(entries.join(QStringLiteral(", "))));
            }
            set(QStringLiteral("setCurrentRow(%1);").arg(list->currentRow()));
        } else if (const auto *frame = qobject_cast<const QFrame *>(w)) {
            // Labels and lists are frames as well but were handled by earlier branches, so QFrame
            // has to stay last. The class test keeps out other frame classes, which choose their
            // own shape.
            if (frame->frameShape() != QFrame::NoFrame && cls == QLatin1String("QFrame")) {
                set(QStringLiteral("setFrameShape(QFrame::Shape(%1));")
                        .arg(int(frame->frameShape())));
            }
        }
    }

    // Written even when nothing was set, because default margins depend on the style and on
    // whether the layout is nested.
    void margins(const QLayout *l, const QString &name)
    {
        const QMargins m = l->contentsMargins();
        line(QStringLiteral("%1->setContentsMargins(%2, %3, %4, %5);")
                 .arg(name)
                 .arg(m.left())
                 .arg(m.top())
                 .arg(m.right())
                 .arg(m.bottom()));
    }

    // Returns the expression that stands for an item in an add call: the variable of a widget
    // already written, the variable of a nested layout, or a new spacer. For a nested layout it
    // also appends that layout's code, so it has to run before the line that uses its result is
    // written.
    QString item(QLayoutItem *item, const QString &owner)
    {
        if (QWidget *w = item->widget()) {
            return m_names.value(w);
        }
        if (QLayout *inner = item->layout()) {
            return layout(inner, owner, false);
        }
        if (QSpacerItem *spacer = item->spacerItem()) {
            const QSize hint = spacer->sizeHint();
            return QStringLiteral("new QSpacerItem(%1, %2, QSizePolicy::Policy(%3), "
                                  "QSizePolicy::Policy(%4))")
                .arg(hint.width())
                .arg(hint.height())
                .arg(int(spacer->sizePolicy().horizontalPolicy()))
                .arg(int(spacer->sizePolicy().verticalPolicy()));
        }
        return QString();
    }

    // Creates the layout l (on the widget owner when top) and returns its variable.
    QString layout(QLayout *l, const QString &owner, bool top)
    {
        const QString cls = qtClassOf(l);
        const QString name = QStringLiteral("l%1").arg(++m_count);
        // A nested layout is created without a parent, because passing the widget would try to
        // install it as that widget's main layout. The addLayout call written later gives it its
        // parent.
        line(QStringLiteral("auto *%1 = new %2(%3);").arg(name, cls, top ? owner : QString()));
        margins(l, name);
        if (auto *grid = qobject_cast<QGridLayout *>(l)) {
            line(QStringLiteral("%1->setHorizontalSpacing(%2);")
                     .arg(name)
                     .arg(grid->horizontalSpacing()));
            line(QStringLiteral("%1->setVerticalSpacing(%2);")
                     .arg(name)
                     .arg(grid->verticalSpacing()));
            for (int i = 0; i < grid->count(); ++i) {
                int row = 0, column = 0, rows = 0, columns = 0;
                grid->getItemPosition(i, &row, &column, &rows, &columns);
                QLayoutItem *it = grid->itemAt(i);
                const QString what = item(it, owner);
                const QString call = it->widget()   ? QStringLiteral("addWidget")
                                     : it->layout() ? QStringLiteral("addLayout")
                                                    : QStringLiteral("addItem");
                // Widget w5 in row 1, column 0, spanning one row and two columns of l3, gives
                // l3->addWidget(w5, 1, 0, 1, 2, Qt::Alignment(0)). Layouts and spacers get no
                // alignment argument.
                line(QStringLiteral("%1->%2(%3, %4, %5, %6, %7%8);")
                         .arg(name, call, what)
                         .arg(row)
                         .arg(column)
                         .arg(rows)
                         .arg(columns)
                         .arg(it->layout() || it->spacerItem()
                                  ? QString()
                                  : QStringLiteral(", ") + alignment(it->alignment())));
            }
            // Rows and columns have a stretch of 0 by default, so the two loops write just the
            // others.
            for (int r = 0; r < grid->rowCount(); ++r) {
                if (grid->rowStretch(r) != 0) {
                    line(QStringLiteral("%1->setRowStretch(%2, %3);")
                             .arg(name)
                             .arg(r)
                             .arg(grid->rowStretch(r)));
                }
            }
            for (int c = 0; c < grid->columnCount(); ++c) {
                if (grid->columnStretch(c) != 0) {
                    line(QStringLiteral("%1->setColumnStretch(%2, %3);")
                             .arg(name)
                             .arg(c)
                             .arg(grid->columnStretch(c)));
                }
            }
        } else if (auto *box = qobject_cast<QBoxLayout *>(l)) {
            line(QStringLiteral("%1->setSpacing(%2);").arg(name).arg(box->spacing()));
            for (int i = 0; i < box->count(); ++i) {
                QLayoutItem *it = box->itemAt(i);
                const QString what = item(it, owner);
                const int stretch = box->stretch(i);
                if (it->widget()) {
                    line(QStringLiteral("%1->addWidget(%2, %3, %4);")
                             .arg(name, what)
                             .arg(stretch)
                             .arg(alignment(it->alignment())));
                } else if (it->layout()) {
                    line(QStringLiteral("%1->addLayout(%2, %3);").arg(name, what).arg(stretch));
                } else {
                    line(QStringLiteral("%1->addItem(%2);").arg(name, what));
                    // addItem takes no stretch, so it is set by index. The index i holds in the
                    // rebuilt box because each earlier item was added by one line, in the same
                    // order. The space made by addStretch arrives here as such a spacer.
                    if (stretch != 0) {
                        line(QStringLiteral("%1->setStretch(%2, %3);")
                                 .arg(name)
                                 .arg(i)
                                 .arg(stretch));
                    }
                }
            }
        } else {
            // Any other kind of layout goes through QLayout's plain addWidget in item order,
            // without positions, and only its widgets are written.
            for (int i = 0; i < l->count(); ++i) {
                QLayoutItem *it = l->itemAt(i);
                if (it->widget()) {
                    line(QStringLiteral("%1->addWidget(%2);").arg(name, item(it, owner)));
                }
            }
        }
        if (l->sizeConstraint() != QLayout::SetDefaultConstraint) {
            line(QStringLiteral("%1->setSizeConstraint(QLayout::SizeConstraint(%2));")
                     .arg(name)
                     .arg(int(l->sizeConstraint())));
        }
        return name;
    }

    QString m_code;
    // Maps each live widget of the current call to its variable; item() reads what widget()
    // stored.
    QHash<const QObject *, QString> m_names;
    // Shared by widgets, layouts and menus, so a function may run w1, w2, l3.
    int m_count = 0;
};

// The file of the functions.
inline QString File(const QStringList &functions)
{
    // The helpers in this text are the counterpart of the statements Writer writes: a change to a
    // helper's name, its arguments or the meaning of -1 must be made on both sides. Each function
    // ends in a line break, so joining them with another leaves an empty line between them.
    return QStringLiteral("// Written by vz_make_start_floor from the editor's window; do not "
                          "edit.\n// clang-format off\n\n#include \"StartScreen.h\"\n\n"
                          "#include <QtWidgets>\n\n#include <initializer_list>\n#include "
                          "<utility>\n\nnamespace {\n\n"
                          "struct Entry\n{\n    QString text;\n    int code; // -1: none\n};\n\n"
                          "void addEntries(QComboBox *combo, std::initializer_list<Entry> "
                          "entries)\n{\n    for (const Entry &e : entries) {\n        if "
                          "(e.code < 0) {\n            combo->addItem(e.text);\n        } else "
                          "{\n            combo->addItem(e.text, e.code);\n        }\n    "
                          "}\n}\n\n"
                          "void setColors(QWidget *w, std::initializer_list<std::pair<int, QRgb>> "
                          "colors)\n{\n    QPalette p = w->palette();\n    for (const auto "
                          "&[role, rgba] : colors) {\n        "
                          "p.setColor(QPalette::ColorRole(role), QColor::fromRgba(rgba));\n    "
                          "}\n    w->setPalette(p);\n}\n\n"
                          "// A widget of ours that tells its layout its size.\n"
                          "class HintedWidget : public QWidget\n{\npublic:\n    "
                          "HintedWidget(int width, int height, int minimumWidth, int "
                          "minimumHeight, QWidget *parent)\n        : QWidget(parent), "
                          "m_hint(width, height), m_minimum(minimumWidth, minimumHeight)\n    "
                          "{\n    }\n    "
                          "QSize sizeHint() const override { return m_hint; }\n    QSize "
                          "minimumSizeHint() const override { return m_minimum; }\n\nprivate:\n"
                          "    QSize m_hint;\n    QSize m_minimum;\n};\n\n} // namespace\n\n") +
           functions.join(u'\n');
}

} // namespace ScreenCode

} // namespace vz4
