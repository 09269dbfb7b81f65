/*
 * Drives a real main window for the page tests inside a temporary folder. A start writes the
 * sample and a settings file, builds the window on them with scripted prompts, and shows it. The
 * other methods then look controls up by object name and act on them, so they need a started
 * window; a name not found prints a warning and the action is skipped. The free functions at the
 * end check focus, tooltips and which bytes of a file changed.
 */
#include "helper_pagewindow.h"

#include "controls/uctUDText.h"
#include "pages/RecordPage.h"
#include "support/widgets/StartSettings.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <algorithm>

namespace vz4 {

PageWindow::PageWindow() = default;

PageWindow::~PageWindow()
{
    // The window was given a pointer to m_prompts and a path in m_dir, so it goes while both still
    // exist.
    m_window.reset();
}

QString PageWindow::fileNameFor(Sample::Edition edition)
{
    return edition == Sample::Edition::Pk ? QStringLiteral("User1.vzp")
                                          : QStringLiteral("User1.vz");
}

MainWindow *PageWindow::start(const Sample::SampleFile &sample, Pages pages)
{
    m_userFile = writeSample(sample, fileNameFor(sample.layout.edition));
    return startWindow(m_userFile, pages);
}

MainWindow *PageWindow::startEmpty()
{
    return startWindow(QString(), Pages::AllTabsOpened);
}

QString PageWindow::writeSample(const Sample::SampleFile &sample, const QString &fileName) const
{
    const QString path = m_dir.filePath(fileName);
    // fileName may name a subfolder, which has to exist before the sample can be written.
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!sample.writeTo(path)) {
        qWarning("cannot write the sample");
    }
    return path;
}

MainWindow *PageWindow::startWindow(const QString &userFile, Pages pages)
{
    const QString ini = m_dir.filePath(QStringLiteral("vz4editor.ini"));
    if (!WriteStartSettings(ini, userFile, QStringLiteral("0"))) {
        qWarning("cannot write the settings file");
    }
    // On a second start the new window is built before the assignment deletes the old one, and
    // pointers returned earlier become invalid.
    m_window = std::make_unique<MainWindow>(MainWindow::Options{&m_prompts, ini});
    // The pages have to be built before start(), so that their controls already exist when it
    // runs.
    if (pages == Pages::MadeBeforeStart) {
        for (RecordPage *page : m_window->findChildren<RecordPage *>()) {
            page->build();
        }
    }
    m_window->start();
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window.get())) {
        qWarning("the window was not shown");
    }
    if (pages == Pages::AllTabsOpened) {
        OpenEveryTab(m_window.get());
    }
    return m_window.get();
}

// Reads the file from disk at each call, so bytes taken before and after a store can be compared.
// Empty when there is no file to open.
QByteArray PageWindow::fileBytes() const
{
    QFile f(m_userFile);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void PageWindow::click(const QString &button) const
{
    if (auto *b = find<QPushButton>(button)) {
        QTest::mouseClick(b, Qt::LeftButton);
    }
}

void PageWindow::openTab(int tab) const
{
    if (auto *tabs = find<QTabWidget>(QStringLiteral("stbForm"))) {
        tabs->setCurrentIndex(tab);
        // A page made as its tab opens is shown and laid out by the event
        // loop, before the user can reach it.
        QCoreApplication::processEvents();
    }
}

void PageWindow::type(const QString &textBox, const QString &text) const
{
    if (auto *box = find<QLineEdit>(textBox)) {
        // With everything selected, insert() replaces the old text instead of adding to it.
        box->selectAll();
        box->insert(text);
    }
}

void PageWindow::typeNumber(const QString &field, const QString &text) const
{
    if (auto *f = find<uctUDText>(field)) {
        // Searching from the field, not the window, finds this field's own text box.
        auto *box = f->findChild<QLineEdit *>(QStringLiteral("Text1"));
        box->selectAll();
        box->insert(text);
    }
}

void PageWindow::trigger(const QString &action) const
{
    if (auto *a = find<QAction>(action)) {
        a->trigger();
    }
}

bool PageWindow::store(std::initializer_list<int> targets)
{
    // Goes through all targets, so ticks left by an earlier call are cleared: store({2}) ticks
    // ckWrite(2) and unticks the rest.
    for (int k = 0; k < kWriteTargetCount; ++k) {
        if (auto *box = find<QCheckBox>(QStringLiteral("ckWrite(%1)").arg(k))) {
            box->setChecked(std::find(targets.begin(), targets.end(), k) != targets.end());
        }
    }
    // Cleared first, so that a success message from an earlier store cannot count for this one.
    m_prompts.messages.clear();
    click(QStringLiteral("cmdUpdate"));
    return !m_prompts.messages.isEmpty() &&
           m_prompts.messages.last() == QStringLiteral("書込完了!!");
}

void addEditions()
{
    QTest::addColumn<Sample::Edition>("edition");
    QTest::newRow("plain") << Sample::Edition::Plain;
    QTest::newRow("pk") << Sample::Edition::Pk;
}

QString FocusedControl()
{
    QWidget *w = QApplication::focusWidget();
    // Focus may sit on an unnamed inner widget, so the nearest named ancestor stands for it.
    while (w && w->objectName().isEmpty()) {
        w = w->parentWidget();
    }
    if (w && qobject_cast<uctUDText *>(w->parentWidget())) {
        w = w->parentWidget();
    }
    return w ? w->objectName() : QString();
}

bool TipTellsBound(const uctUDText *field, qint64 inFile)
{
    if (!field) {
        return false;
    }
    const QString tip = field->toolTip();
    const QString range = QStringLiteral("(%1-%2)").arg(field->Min()).arg(field->Max());
    // The nearest end of the range: with a range of 1 to 99, a file value of 120 gives 99.
    const double bound = std::clamp(double(inFile), field->Min(), field->Max());
    const QString number = QString::number(inFile);
    if (!tip.contains(number) || !tip.contains(range)) {
        return false;
    }
    QString rest = tip;
    // The range and the file's number are taken out first because they can contain the bound's
    // digits: 99 is in "(1-99)", and 10 is in "100". The bound must then appear on its own.
    return rest.remove(range).remove(number).contains(QString::number(bound));
}

QList<qint64> changedOffsets(const QByteArray &before, const QByteArray &after)
{
    QList<qint64> changed;
    // Only the common length is compared; bytes beyond the shorter array are not reported here.
    const qint64 n = std::min(before.size(), after.size());
    for (qint64 i = 0; i < n; ++i) {
        if (before[i] != after[i]) {
            changed << i;
        }
    }
    return changed;
}

QList<qint64> strayChanges(const QByteArray &before, const QByteArray &after,
                           const std::function<bool(qint64)> &allowed)
{
    QList<qint64> stray;
    for (qint64 i : changedOffsets(before, after)) {
        if (!allowed(i)) {
            stray << i;
        }
    }
    if (before.size() != after.size()) {
        // A change of length counts as stray whatever allowed accepts: 4 bytes growing to 5 with
        // the first 4 equal gives just -1.
        stray << -1; // the length changed
    }
    return stray;
}

} // namespace vz4
