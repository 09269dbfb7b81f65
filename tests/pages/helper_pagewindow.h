#pragma once

#include "shell/MainWindow.h"
#include "support/core/SampleUserFile.h"
#include "support/widgets/ComboShows.h"
#include "support/widgets/OpenTabs.h"
#include "support/widgets/ScriptedPrompts.h"

#include <QByteArray>
#include <QComboBox>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace vz4 {

// The real main window on a synthetic user file in a folder of its own, for
// the page tests: start it, find controls by name, type, click, store, and
// compare the file's bytes.
class PageWindow
{
public:
    PageWindow();
    ~PageWindow();

    // The pages of a started window: every tab and inner tab opened once (so
    // that every page has made its controls), or as the start leaves them (the
    // first tab's page made), or every page made before the start and no tab
    // opened (as a window whose pages all make their controls at once).
    enum class Pages { AllTabsOpened, AsStarted, MadeBeforeStart };

    // Writes sample under its edition's usual name ("User1.vz", "User1.vzp")
    // and a settings file naming it, then starts the window, which loads it.
    MainWindow *start(const Sample::SampleFile &sample, Pages pages = Pages::AllTabsOpened);
    // Starts the window with a settings file that names no user file.
    MainWindow *startEmpty();
    // Writes sample as fileName in the window's folder; returns its path.
    QString writeSample(const Sample::SampleFile &sample, const QString &fileName) const;
    // Both editions' usual file names.
    static QString fileNameFor(Sample::Edition edition);

    MainWindow *window() const { return m_window.get(); }
    ScriptedPrompts &prompts() { return m_prompts; }
    QString userFile() const { return m_userFile; }
    QByteArray fileBytes() const;

    // The control of that objectName; a missing one fails the test that asked.
    template <typename T> T *find(const QString &name) const
    {
        T *w = m_window ? m_window->findChild<T *>(name) : nullptr;
        if (!w) {
            qWarning("no control %s", qPrintable(name));
        }
        return w;
    }
    void click(const QString &button) const;
    // Opens the window's tab (0 to 4) as a click on it does.
    void openTab(int tab) const;
    // Runs a menu command ("open", "close", "Normal", "PK", "version").
    void trigger(const QString &action) const;
    // Types text into a text box as the user does (the box's text is replaced).
    void type(const QString &textBox, const QString &text) const;
    // Sets a numeric field's text as typed, which commits on the next change of record.
    void typeNumber(const QString &field, const QString &text) const;
    // Checks ckWrite(target) alone, presses "書込" and reports whether
    // "書込完了!!" was the last message.
    bool store(std::initializer_list<int> targets);

private:
    MainWindow *startWindow(const QString &userFile, Pages pages);

    QTemporaryDir m_dir;
    ScriptedPrompts m_prompts;
    std::unique_ptr<MainWindow> m_window;
    QString m_userFile;
};

// The column "edition" of a test's data, with a row for each edition.
void addEditions();
// The control that holds the keyboard focus, named as the page names it (a
// numeric field for its text box); empty when nothing named has it.
QString FocusedControl();

class uctUDText;
// Whether field's tooltip tells that the file holds inFile outside the field's
// range: it names that number, the range and the bound the field shows.
bool TipTellsBound(const uctUDText *field, qint64 inFile);

// The offsets at which two byte arrays of the same length differ.
QList<qint64> changedOffsets(const QByteArray &before, const QByteArray &after);
// The changed offsets that allowed does not accept; empty when every change is allowed.
QList<qint64> strayChanges(const QByteArray &before, const QByteArray &after,
                           const std::function<bool(qint64)> &allowed);

} // namespace vz4
