// Takes a picture of each main tab of the editor with a sample user file
// loaded, for the README: take-screenshots [--edition plain|pk] OUTPUT_FOLDER
// Besides tab0.png to tab4.png: filter.png, the city list with "ろ" typed into
// its filter, members.png, the member tab of the city with most members, and
// changes.png, the window "変更点" after two fields were typed.
// Runs offscreen (QT_QPA_PLATFORM=offscreen) as well as on a display.
#include "pages/UserPrompts.h"
#include "shell/IniFile.h"
#include "shell/MainWindow.h"
#include "support/core/SampleUserFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cstdio>

using namespace vz4;

namespace {

// Nothing is asked of anyone while the pictures are taken.
class SilentPrompts : public UserPrompts
{
public:
    // Messages go to stderr, so stdout carries nothing but the paths of the pictures that were
    // saved.
    void showMessage(const QString &text) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    }
    // Each question gets Cancel at once, whatever choices are offered, so a run without a user
    // never waits for an answer.
    Answer ask(const QString &text, const Choices &) override
    {
        std::fprintf(stderr, "question: %s\n", qPrintable(text));
        return Answer::Cancel;
    }
    // An empty path comes back without a dialog being opened, and unlike the other two overrides
    // this one prints nothing.
    QString chooseUserFile(const QString &, const QString &, const QString &) override
    {
        return QString();
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // QApplication has already taken out the options it handles itself, such as -platform, and
    // mid(1) drops the program name.
    QStringList args = app.arguments().mid(1);
    Sample::Edition edition = Sample::Edition::Pk;
    if (args.size() >= 2 && args.at(0) == QLatin1String("--edition")) {
        // Only the exact word "plain" picks Plain; another value gives Pk, which is also the
        // default.
        edition =
            args.at(1) == QLatin1String("plain") ? Sample::Edition::Plain : Sample::Edition::Pk;
        args = args.mid(2);
    }
    // Just the folder may be left here: "--edition plain out" has been cut down to "out", while
    // "--edition pk" alone leaves nothing and ends with the usage text and exit code 2.
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: take-screenshots [--edition plain|pk] OUTPUT_FOLDER\n");
        return 2;
    }
    const QString out = args.at(0);
    // mkpath makes missing parent folders too and succeeds if the folder already exists.
    if (!QDir().mkpath(out)) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(out));
        return 1;
    }

    // The folder is deleted with everything in it when this object goes out of scope. Being
    // declared before the window, it is destroyed after it, so the sample and the ini file last as
    // long as the window does.
    QTemporaryDir dir;
    const QString userFile = dir.filePath(
        edition == Sample::Edition::Pk ? QStringLiteral("User1.vzp") : QStringLiteral("User1.vz"));
    if (!Sample::makeSample(edition).writeTo(userFile)) {
        std::fprintf(stderr, "cannot write the sample user file\n");
        return 1;
    }
    const QString ini = dir.filePath(QStringLiteral("vz4editor.ini"));
    // The window is handed the ini path and not the user file, so this entry must be written
    // before the window is started.
    SetIniData(ini, QStringLiteral("AppSetting"), QStringLiteral("SaveFile"), userFile);

    // The window receives a pointer to this object, so it is declared first in order to outlive
    // the window.
    SilentPrompts prompts;
    MainWindow window(MainWindow::Options{&prompts, ini});
    window.start();
    window.show();
    // Pending events are handled before the grab so that a tab change or typed text shows in the
    // picture. The result is false if the file can't be saved, and each caller then ends the run
    // with exit code 1.
    const auto take = [&](const QString &name) {
        app.processEvents();
        const QString file = QDir(out).filePath(name + QStringLiteral(".png"));
        if (!window.grab().save(file)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return false;
        }
        std::printf("%s\n", qPrintable(file));
        return true;
    };
    auto *tabs = window.findChild<QTabWidget *>(QStringLiteral("stbForm"));
    for (int t = 0; t < tabs->count(); ++t) {
        tabs->setCurrentIndex(t);
        if (!take(QStringLiteral("tab%1").arg(t))) {
            return 1;
        }
    }

    tabs->setCurrentIndex(0);
    auto *filter = window.findChild<QLineEdit *>(QStringLiteral("txtCityFilter"));
    filter->setText(QStringLiteral("ろ"));
    if (!take(QStringLiteral("filter"))) {
        return 1;
    }
    // The search below walks the rows of the city list, so the filter must not narrow it any more.
    filter->clear();

    // The city whose member slots name the most generals.
    auto *inner = window.findChild<QTabWidget *>(QStringLiteral("SSTab1"));
    inner->setCurrentIndex(1);
    auto *cities = window.findChild<QListWidget *>(QStringLiteral("lstCity"));
    // The count is read from the labels on screen, so it holds for the city selected at that
    // moment. Empty labels and those reading "なし" are free slots and don't count.
    const auto members = [&window] {
        int named = 0;
        for (const QLabel *name : window.findChildren<QLabel *>()) {
            if (name->objectName().startsWith(QLatin1String("lblSyozokuBNoName(")) &&
                !name->text().isEmpty() && name->text() != QStringLiteral("なし")) {
                ++named;
            }
        }
        return named;
    };
    int best = 0;
    // Starting at -1 lets row 0 win even with no members. As only a larger count replaces the
    // best, ties go to the earlier row: counts of 3, 5, 5 give row 1.
    int most = -1;
    for (int row = 0; row < cities->count(); ++row) {
        cities->setCurrentRow(row);
        if (const int named = members(); named > most) {
            most = named;
            best = row;
        }
    }
    // The loop leaves the last row selected, so the winner is selected again; it also stays the
    // city whose money is changed further down.
    cities->setCurrentRow(best);
    cities->scrollToItem(cities->currentItem());
    if (!take(QStringLiteral("members"))) {
        return 1;
    }

    // "変更点" after the money of that city and a general's politics were typed.
    inner->setCurrentIndex(0);
    // Several fields hold a line edit named "Text1", so the field is looked up first and the edit
    // inside it. Selecting all makes insert replace the old value; otherwise the new digits would
    // be added to it.
    const auto typeInto = [&window](const QString &field, const QString &text) {
        auto *box =
            window.findChild<QWidget *>(field)->findChild<QLineEdit *>(QStringLiteral("Text1"));
        box->selectAll();
        box->insert(text);
    };
    typeInto(QStringLiteral("uctMoney"), QStringLiteral("30000"));
    tabs->setCurrentIndex(1);
    typeInto(QStringLiteral("uctSeizi"), QStringLiteral("99"));
    window.findChild<QCheckBox *>(QStringLiteral("ckWrite(0)"))->setChecked(true);
    window.findChild<QPushButton *>(QStringLiteral("cmdChanges"))->click();
    app.processEvents();
    // The dialog is a window of its own, so it is grabbed directly: the helper used above takes
    // only the main window. If no such dialog is found, the run ends with the same message and
    // exit code as a failed save.
    auto *changes = window.findChild<QDialog *>(QStringLiteral("frmChanges"));
    const QString file = QDir(out).filePath(QStringLiteral("changes.png"));
    if (!changes || !changes->grab().save(file)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return 1;
    }
    std::printf("%s\n", qPrintable(file));
    return 0;
}
