#include "MainWindow.h"

#include "pages/ChangeList.h"
#include "pages/ChangesWindow.h"
#include "pages/LayoutSettle.h"
#include "pages/PageSet.h"
#include "pages/RecordPage.h"
#include "pages/RestoreWindow.h"
#include "shell/AboutDialog.h"
#include "shell/DialogPrompts.h"
#include "shell/IniFile.h"
#include "shell/LocalPath.h"
#include "shell/text/FileErrorText.h"
#include "userfile/PlatformFile.h"
#include "userfile/TableRegistry.h"
#include "userfile/exchange/UserFileDiff.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSize>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

namespace vz4 {

namespace {

const QString kTitle = QStringLiteral("タルメリア4エディタ");
const QString kPlainFilter = QStringLiteral("無印ユーザーファイル (User*.vz)|User*.vz");
const QString kPkFilter = QStringLiteral("PKユーザーファイル(User*.vzp)|User*.vzp");

// The settings key of the files opened last, newest first, and what parts them
// in its value (no file name on Windows holds it).
const QString kRecentKey = QStringLiteral("RecentFiles");
const QChar kRecentSeparator = QLatin1Char('|');
constexpr qsizetype kRecentFileCount = 8;
#ifdef Q_OS_WIN
constexpr Qt::CaseSensitivity kPathCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity kPathCase = Qt::CaseSensitive;
#endif

// Where the window first opens, before any settings exist.
constexpr QPoint kDesignPosition(120, 90);
// Room for the tallest and widest page (the city page with its member slots),
// with the fonts of Linux and Windows alike: pages are made when their tab is
// first opened, and one made in a window too small for it would make the
// window grow under the user's hands. A larger font still grows the window to
// what its pages need.
constexpr QSize kStartSize(1080, 760);

// The settings hold the window's edges in twips (1/1440 inch).
double dpiOf(const QWidget *widget)
{
    const QScreen *screen = widget->screen();
    return screen ? screen->logicalDotsPerInchX() : 96.0;
}

long long toTwips(int pixels, double dpi)
{
    return std::llround(pixels * 1440.0 / dpi);
}

int toPixels(long long twips, double dpi)
{
    return static_cast<int>(std::lround(twips * dpi / 1440.0));
}

// The part of the path behind its last separator.
QString fileNameOf(const QString &path)
{
    const qsizetype cut =
        std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return cut < 0 ? path : path.mid(cut + 1);
}

// A whole number from a settings value (nearest, a half to the even one);
// fallback when the value is not a number.
long long wholeNumber(const QString &text, long long fallback)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v) || std::fabs(v) > 1e15) {
        return fallback;
    }
    return static_cast<long long>(std::nearbyint(v));
}

constexpr std::array<const char *, 5> kTabs = {"都市データ", "武将データ", "その他", "その他2",
                                               "その他3"};

// Where each page stands: its tab, and its cell in the tab's grid.
struct PagePlace
{
    WriteTarget target;
    int tab;
    int row;
    int column;
    int rowSpan;
};
constexpr std::array<PagePlace, kWriteTargetCount> kPagePlaces = {{
    {WriteTarget::Cities, 0, 0, 0, 1},
    {WriteTarget::Generals, 1, 0, 0, 1},
    // "その他": queens on the left, play countries and play date on the right.
    {WriteTarget::Queens, 2, 0, 0, 2},
    {WriteTarget::PlayCountries, 2, 0, 1, 1},
    {WriteTarget::PlayDate, 2, 1, 1, 1},
    // "その他2": regions on the left, troop types and standby generals on the right.
    {WriteTarget::Regions, 3, 0, 0, 2},
    {WriteTarget::TroopTypes, 3, 0, 1, 1},
    {WriteTarget::Standby, 3, 1, 1, 1},
    {WriteTarget::Countries, 4, 0, 0, 1},
}};

// Every part of the model that a write target stores has its page, placed once.
constexpr bool everyStoredPartPlaced()
{
    for (const TablePart &part : kTableParts) {
        if (!part.target) {
            continue;
        }
        int places = 0;
        for (const PagePlace &place : kPagePlaces) {
            places += place.target == *part.target ? 1 : 0;
        }
        if (places != 1) {
            return false;
        }
    }
    return true;
}
static_assert(everyStoredPartPlaced());

// Lists whose selected entry a store shows again after its reload.
constexpr std::array<WriteTarget, 4> kRememberedLists = {
    WriteTarget::Generals, WriteTarget::Cities, WriteTarget::Queens, WriteTarget::Countries};

QString tableName(WriteTarget target)
{
    return QString::fromUtf8(TablePartOf(target).caption);
}

// The window's title for caption, with Qt's mark of a modified window at its
// end ("[*]"); a "[*]" of the caption itself (a file's name) shows as it is.
QString markedTitle(const QString &caption)
{
    QString title = caption;
    title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    return title + QStringLiteral("[*]");
}

// The captions of the pages, joined as a list in a sentence.
QString pageNames(const QList<RecordPage *> &pages)
{
    QStringList names;
    for (const RecordPage *p : pages) {
        names << p->title();
    }
    return names.join(QStringLiteral("、"));
}

// The first local file a drag carries whose name is that of a user file.
QString droppedUserFile(const QMimeData *mime)
{
    static const QRegularExpression userFileName(
        QRegularExpression::anchoredPattern(QStringLiteral("User.*\\.vzp?")),
        QRegularExpression::CaseInsensitiveOption);
    if (!mime || !mime->hasUrls()) {
        return QString();
    }
    for (const QUrl &url : mime->urls()) {
        const QString path = LocalPathFromUrl(url);
        if (!path.isEmpty() && userFileName.match(fileNameOf(path)).hasMatch() &&
            PlatformFile::probe(path).regular) {
            return path;
        }
    }
    return QString();
}

// A path the load can take: a regular file, or a path that can name none
// (a loop of symbolic links, a name too long), for which the load says why.
bool loadable(const QString &path)
{
    if (path.isEmpty()) {
        return false;
    }
    const PlatformFile::Probe probe = PlatformFile::probe(path);
    return probe.regular || probe.linkLoop() || probe.nameTooLong();
}

} // namespace

MainWindow::MainWindow(const Options &options, QWidget *parent)
    : QMainWindow(parent), m_prompts(options.prompts), m_iniOverride(options.iniPath)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(markedTitle(kTitle));
    if (!m_prompts) {
        m_ownPrompts = std::make_unique<DialogPrompts>(this);
        m_prompts = m_ownPrompts.get();
    }
    move(kDesignPosition);
    resize(kStartSize);

    buildMenus();
    buildPages();

    statusBar()->setObjectName(QStringLiteral("sbrMain"));
    m_pendingLabel = new QLabel(statusBar());
    m_pendingLabel->setObjectName(QStringLiteral("lblPending"));
    // As tall from the start as with its message, whose Japanese may come
    // from a taller fallback font than an empty label's: the status bar, and
    // so the window, keeps its height when the message comes and goes.
    m_pendingLabel->setText(QStringLiteral("書き込まれていない変更: "));
    m_pendingLabel->setMinimumHeight(m_pendingLabel->sizeHint().height());
    m_pendingLabel->clear();
    statusBar()->addWidget(m_pendingLabel, 1);

    // Drops reach eventFilter from every widget of the window.
    setAcceptDrops(true);
    QCoreApplication::instance()->installEventFilter(this);
}

MainWindow::~MainWindow()
{
    if (m_about) {
        disconnect(m_about, nullptr, this, nullptr);
        delete m_about;
    }
}

void MainWindow::buildMenus()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    m_openAction = file->addAction(QStringLiteral("開く(&O)"));
    m_openAction->setObjectName(QStringLiteral("open"));
    m_openAction->setShortcut(QKeySequence::Open);
    m_updateAction = file->addAction(QStringLiteral("書込(&S)"));
    m_updateAction->setObjectName(QStringLiteral("update"));
    m_updateAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    m_readAction = file->addAction(QStringLiteral("再読込(&R)"));
    m_readAction->setObjectName(QStringLiteral("read"));
    m_readAction->setShortcut(QKeySequence(Qt::Key_F5));
    m_restoreAction = file->addAction(QStringLiteral("バックアップから復元…"));
    m_restoreAction->setObjectName(QStringLiteral("restore"));
    file->addSeparator();
    m_recentMenu = file->addMenu(QStringLiteral("最近使ったファイル(&F)"));
    m_recentMenu->setObjectName(QStringLiteral("recent"));
    file->addSeparator();
    m_closeAction = file->addAction(QStringLiteral("終了(&X)"));
    m_closeAction->setObjectName(QStringLiteral("close"));
    m_closeAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    QMenu *edit = menuBar()->addMenu(QStringLiteral("編集(&E)"));
    QMenu *setting = edit->addMenu(QStringLiteral("設定(&S)"));
    m_normalAction = setting->addAction(QStringLiteral("無印(&N)"));
    m_normalAction->setObjectName(QStringLiteral("Normal"));
    m_normalAction->setCheckable(true);
    m_pkAction = setting->addAction(QStringLiteral("PK(&P)"));
    m_pkAction->setObjectName(QStringLiteral("PK"));
    m_pkAction->setCheckable(true);

    edit->addSeparator();
    m_changesAction = edit->addAction(QStringLiteral("変更点(&C)"));
    m_changesAction->setObjectName(QStringLiteral("changes"));
    m_changesAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    m_revertAction = edit->addAction(QStringLiteral("この記録を元に戻す(&U)"));
    m_revertAction->setObjectName(QStringLiteral("revert"));
    m_revertAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));

    QMenu *help = menuBar()->addMenu(QStringLiteral("ヘルプ(&H)"));
    m_versionAction = help->addAction(QStringLiteral("バージョン(&V)"));
    m_versionAction->setObjectName(QStringLiteral("version"));

    connect(m_openAction, &QAction::triggered, this, &MainWindow::openUserFile);
    // The menu's "書込" and "再読込" are the buttons', enabled as they are.
    connect(m_updateAction, &QAction::triggered, this, [this] { m_update->click(); });
    connect(m_readAction, &QAction::triggered, this, [this] { m_read->click(); });
    // A file that has gone since is shown, disabled, as the menu opens.
    connect(m_recentMenu, &QMenu::aboutToShow, this, &MainWindow::showRecentFiles);
    connect(m_closeAction, &QAction::triggered, this, &QWidget::close);
    connect(m_normalAction, &QAction::triggered, this, [this] { chooseEdition(false); });
    connect(m_pkAction, &QAction::triggered, this, [this] { chooseEdition(true); });
    connect(m_versionAction, &QAction::triggered, this, &MainWindow::showVersion);
    connect(m_changesAction, &QAction::triggered, this, &MainWindow::showChanges);
    connect(m_restoreAction, &QAction::triggered, this, &MainWindow::showRestore);
    connect(m_revertAction, &QAction::triggered, this, [this] { revertRecord(activePage()); });
    showRecentFiles();
}

void MainWindow::rememberRecentFile(const QString &path)
{
    const QString file = QFileInfo(path).absoluteFilePath();
    if (file.contains(kRecentSeparator)) {
        return; // the settings value could not hold it
    }
    m_recentFiles.removeIf(
        [&file](const QString &known) { return QString::compare(known, file, kPathCase) == 0; });
    m_recentFiles.prepend(file);
    while (m_recentFiles.size() > kRecentFileCount) {
        m_recentFiles.removeLast();
    }
    showRecentFiles();
}

void MainWindow::showRecentFiles()
{
    // Each load names its file again: a menu that lists these files already
    // only has its entries' states brought up to date, instead of its
    // actions deleted and made again.
    if (m_recentShown == m_recentFiles) {
        const QList<QAction *> actions = m_recentMenu->actions();
        for (qsizetype k = 0; k < actions.size() && k < m_recentFiles.size(); ++k) {
            actions.at(k)->setEnabled(PlatformFile::probe(m_recentFiles.at(k)).regular);
        }
        m_recentMenu->setEnabled(!m_recentFiles.isEmpty());
        return;
    }
    m_recentShown = m_recentFiles;
    m_recentMenu->clear();
    for (qsizetype k = 0; k < m_recentFiles.size(); ++k) {
        const QString path = m_recentFiles.at(k);
        QString shown = QDir::toNativeSeparators(PlatformFile::displayName(path));
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction *action = m_recentMenu->addAction(QStringLiteral("&%1 %2").arg(k + 1).arg(shown));
        action->setObjectName(QStringLiteral("recent(%1)").arg(k));
        action->setEnabled(PlatformFile::probe(path).regular);
        connect(action, &QAction::triggered, this, [this, path] { openPath(path); });
    }
    m_recentMenu->setEnabled(!m_recentFiles.isEmpty());
}

void MainWindow::buildPages()
{
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralWidget"));
    setCentralWidget(central);

    m_tabs = new QTabWidget(central);
    m_tabs->setObjectName(QStringLiteral("stbForm"));
    std::array<QGridLayout *, kTabs.size()> tabLayouts{};
    for (size_t t = 0; t < kTabs.size(); ++t) {
        auto *tab = new QWidget(m_tabs);
        tab->setObjectName(QStringLiteral("stbFormTab%1").arg(t));
        tabLayouts[t] = new QGridLayout(tab);
        m_tabs->addTab(tab, QString::fromUtf8(kTabs[t]));
    }

    m_pages = CreatePages(*m_prompts, m_tabs);
    for (const PagePlace &place : kPagePlaces) {
        tabLayouts[size_t(place.tab)]->addWidget(page(place.target), place.row, place.column,
                                                 place.rowSpan, 1);
    }
    for (RecordPage *p : m_pages) {
        connect(p, &RecordPage::reloadRequested, this,
                [this](const std::function<void()> &prepare) {
                    if (mayDropPendingEdits()) {
                        prepare();
                        LoadUserFile();
                    }
                });
        connect(p, &RecordPage::pendingChanged, this, &MainWindow::showPending);
        connect(p, &RecordPage::edited, this, &MainWindow::scheduleChanges);
        connect(p, &RecordPage::revertRequested, this, [this, p] { revertRecord(p); });
        connect(p->writeBox(), &QCheckBox::toggled, this, &MainWindow::scheduleChanges);
    }

    m_update = new QPushButton(QStringLiteral("書込(&S)"), central);
    m_update->setObjectName(QStringLiteral("cmdUpdate"));
    m_read = new QPushButton(QStringLiteral("再読込(&R)"), central);
    m_read->setObjectName(QStringLiteral("cmdRead"));
    m_close = new QPushButton(QStringLiteral("閉じる(&C)"), central);
    m_close->setObjectName(QStringLiteral("cmdClose"));
    m_changesButton = new QPushButton(QStringLiteral("変更点"), central);
    m_changesButton->setObjectName(QStringLiteral("cmdChanges"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_update);
    buttons->addWidget(m_changesButton);
    buttons->addWidget(m_read);
    buttons->addWidget(m_close);
    buttons->addStretch(1);
    auto *layout = new QVBoxLayout(central);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(buttons);

    connect(m_update, &QPushButton::clicked, this, &MainWindow::StoreUserFile);
    connect(m_read, &QPushButton::clicked, this, &MainWindow::reloadUserFile);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    connect(m_changesButton, &QPushButton::clicked, this, &MainWindow::showChanges);

    // The pages of the tab shown first are made with the window, the others
    // when their tab is first opened.
    makeTabPages(m_tabs->currentIndex());
    connect(m_tabs, &QTabWidget::currentChanged, this, &MainWindow::makeTabPages);
}

void MainWindow::makeTabPages(int tab)
{
    for (const PagePlace &place : kPagePlaces) {
        if (place.tab == tab) {
            page(place.target)->build();
        }
    }
    SettleLayouts(m_tabs->widget(tab));
}

SettingsFiles MainWindow::settingsFiles() const
{
    return m_iniOverride.isEmpty() ? GetSettingsFiles()
                                   : SettingsFiles{m_iniOverride, m_iniOverride};
}

void MainWindow::start(const QString &userFile)
{
    m_startupLoad = true;
    m_editionSetting = QStringLiteral("0");
    m_currentPath.clear();

    const QString ini = settingsFiles().read;
    reportUnusableSettings(ini);
    const double dpi = dpiOf(this);
    // A missing or unreadable edge keeps the window where it is.
    const auto readEdge = [&](const QString &key, int here) {
        const long long twips = toTwips(here, dpi);
        return toPixels(wholeNumber(GetIniData(ini, QStringLiteral("WindowPosition"), key,
                                               QString::number(twips)),
                                    twips),
                        dpi);
    };
    move(readEdge(QStringLiteral("Left"), pos().x()), readEdge(QStringLiteral("Top"), pos().y()));

    m_currentPath = PathFromSettingsText(
        GetIniData(ini, QStringLiteral("AppSetting"), QStringLiteral("SaveFile"), QString()));
    if (!userFile.isEmpty()) {
        m_currentPath = userFile;
    }
    m_dialogFileName = m_currentPath;
    const long long mode = wholeNumber(
        GetIniData(ini, QStringLiteral("AppSetting"), QStringLiteral("mode"), QStringLiteral("0")),
        0);
    m_editionSetting = QString::number(mode);
    m_recentFiles.clear();
    const QStringList recent = GetIniData(ini, QStringLiteral("AppSetting"), kRecentKey, QString())
                                   .split(kRecentSeparator, Qt::SkipEmptyParts);
    for (auto it = recent.crbegin(); it != recent.crend(); ++it) {
        rememberRecentFile(PathFromSettingsText(*it));
    }

    chooseEdition(mode != 0);
    setDialogFolder();
    LoadUserFile();
    m_startupLoad = false;
}

void MainWindow::reportUnusableSettings(const QString &ini)
{
    m_unusableSettings.clear();
    QString why;
    switch (CheckSettingsFile(ini)) {
    case SettingsFileState::Usable:
        return;
    case SettingsFileState::NotRegular:
        why = QStringLiteral("設定ファイルが通常のファイルではないため、");
        break;
    case SettingsFileState::TooLarge:
        why = QStringLiteral("設定ファイルが大きすぎる(%1 MiB を超えている)ため、")
                  .arg(kSettingsSizeLimit / (1024 * 1024));
        break;
    }
    m_unusableSettings = ini;
    m_prompts->showMessage(why + QStringLiteral("設定を読み込まず、終了時にも保存しません: ") +
                           QDir::toNativeSeparators(ini));
}

void MainWindow::writeSettings()
{
    const QString ini = settingsFiles().write;
    if (ini == m_unusableSettings) {
        return; // reported at the start; whatever is there stays as it is
    }
    // The user's configuration folder may not exist yet.
    QDir().mkpath(QFileInfo(ini).absolutePath());
    const double dpi = dpiOf(this);
    bool written = SetIniData(ini, QStringLiteral("WindowPosition"), QStringLiteral("Left"),
                              QString::number(toTwips(pos().x(), dpi)));
    written &= SetIniData(ini, QStringLiteral("WindowPosition"), QStringLiteral("Top"),
                          QString::number(toTwips(pos().y(), dpi)));
    written &=
        SetIniData(ini, QStringLiteral("AppSetting"), QStringLiteral("mode"), m_editionSetting);
    written &= SetIniData(ini, QStringLiteral("AppSetting"), QStringLiteral("SaveFile"),
                          SettingsTextOfPath(m_currentPath));
    QStringList recentTexts;
    for (const QString &path : m_recentFiles) {
        recentTexts << SettingsTextOfPath(path);
    }
    written &= SetIniData(ini, QStringLiteral("AppSetting"), kRecentKey,
                          recentTexts.join(kRecentSeparator));
    if (!written && !m_settingsFailureShown) {
        m_settingsFailureShown = true;
        m_prompts->showMessage(
            QStringLiteral("設定ファイルに書き込めないため、設定を保存できません: ") +
            QDir::toNativeSeparators(ini));
    }
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!mayDropPendingEdits()) {
        event->ignore();
        return;
    }
    writeSettings();
    if (m_about) {
        m_about->close();
    }
    event->accept();
}

void MainWindow::chooseEdition(bool pk)
{
    m_normalAction->setChecked(!pk);
    m_pkAction->setChecked(pk);
    m_editionSetting = pk ? QStringLiteral("1") : QStringLiteral("0");
    m_dialogFilter = pk ? kPkFilter : kPlainFilter;
}

void MainWindow::setDialogFolder()
{
    m_dialogFolder = m_currentPath.isEmpty() ? QCoreApplication::applicationDirPath()
                                             : QFileInfo(m_currentPath).absolutePath();
}

void MainWindow::openUserFile()
{
    setDialogFolder();
    const QString chosen =
        m_prompts->chooseUserFile(m_dialogFileName, m_dialogFilter, m_dialogFolder);
    if (chosen.isEmpty()) {
        return;
    }
    openPath(chosen);
}

void MainWindow::openPath(const QString &path)
{
    // Asked once the file is chosen: a cancelled dialog drops nothing.
    if (!mayDropPendingEdits()) {
        return;
    }
    m_dialogFileName = path;
    m_currentPath = path;
    LoadUserFile();
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) {
        return QMainWindow::eventFilter(watched, event);
    }
    const auto *widget = qobject_cast<QWidget *>(watched);
    auto *drop = static_cast<QDropEvent *>(event);
    const QString path =
        widget && widget->window() == this ? droppedUserFile(drop->mimeData()) : QString();
    if (path.isEmpty()) {
        return QMainWindow::eventFilter(watched, event);
    }
    // Taken here, before a text field under the pointer takes the path as text.
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (type == QEvent::Drop) {
        // Opened once the drop is over: a message of the load must not hold up the
        // program the file came from.
        QMetaObject::invokeMethod(
            this, [this, path] { openPath(path); }, Qt::QueuedConnection);
    }
    return true;
}

void MainWindow::showVersion()
{
    if (!m_about) {
        m_about = new AboutDialog(nullptr);
        m_about->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_about, &QObject::destroyed, this, [this] {
            m_about = nullptr;
            setEnabled(true);
        });
    }
    m_about->show();
    if (const QScreen *screen = m_about->screen()) {
        QRect frame = m_about->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        m_about->move(frame.topLeft());
    }
    setEnabled(false);
}

void MainWindow::UseChange(bool flag)
{
    m_update->setEnabled(flag);
    m_read->setEnabled(flag);
    m_updateAction->setEnabled(flag);
    m_readAction->setEnabled(flag);
    m_changesButton->setEnabled(flag);
    m_changesAction->setEnabled(flag);
    m_revertAction->setEnabled(flag);
    m_restoreAction->setEnabled(flag);
    for (RecordPage *p : m_pages) {
        p->setFileValid(flag);
    }
}

void MainWindow::setPagesUsable(bool usable)
{
    m_tabs->setEnabled(usable);
    UseChange(usable);
}

QString MainWindow::SelectUserFile()
{
    if (loadable(m_currentPath)) {
        return m_currentPath;
    }
    if (!m_startupLoad) {
        setDialogFolder();
        m_dialogFileName =
            m_prompts->chooseUserFile(m_dialogFileName, m_dialogFilter, m_dialogFolder);
    }
    if (!loadable(m_dialogFileName)) {
        m_currentPath.clear();
        m_dialogFileName.clear();
        setPagesUsable(false);
        return QString();
    }
    m_currentPath = m_dialogFileName;
    setPagesUsable(true);
    return m_currentPath;
}

void MainWindow::LoadUserFile()
{
    const QString path = SelectUserFile();
    if (path.isEmpty()) {
        return;
    }

    LoadOutcome outcome = ReadUserFile(path);
    if (outcome.error.ok() && !outcome.file.profile.standbyPatternFound) {
        m_prompts->showMessage(QStringLiteral("待機武将のアドレスが見つかりません。"));
    }
    setWindowTitle(markedTitle(kTitle + QStringLiteral(" [") +
                               PlatformFile::displayName(fileNameOf(m_currentPath)) +
                               QLatin1Char(']')));
    if (!outcome.error.ok()) {
        // Nothing of this file is shown or may be written, and nothing of
        // an earlier file stays on the pages under this file's name.
        m_fileReady = false;
        for (RecordPage *p : m_pages) {
            p->clear();
        }
        m_prompts->showMessage(FileErrorMessage(outcome.error));
        setPagesUsable(false);
        scheduleChanges();
        return;
    }
    m_file = std::move(outcome.file);
    m_loadedModel = m_file.model;
    m_fileReady = true;
    scheduleChanges();
    rememberRecentFile(m_currentPath);

    // What every page shows of the load, made or not.
    m_context = PageContext::of(m_file.model, m_file.profile.edition);
    for (RecordPage *p : m_pages) {
        p->load(m_context);
    }

    // The file is valid when general 0 has a name.
    if (!m_file.model.generals[0].name.isEmpty()) {
        setPagesUsable(true);
    } else {
        m_prompts->showMessage(QStringLiteral("このシナリオデータは有効ではありません。"));
        setPagesUsable(false);
    }
}

WriteTargets MainWindow::checkedTargets() const
{
    WriteTargets targets;
    for (const RecordPage *p : m_pages) {
        if (p->writeBox()->isChecked()) {
            targets.set(p->target());
        }
    }
    return targets;
}

void MainWindow::StoreUserFile()
{
    // The store's reload would drop the edits of pages it does not write.
    const QList<RecordPage *> left = pendingPages(true);
    if (!left.isEmpty()) {
        const UserPrompts::Answer answer = m_prompts->ask(
            QStringLiteral("書換対象のチェックが外れている次のページにも、書き込まれていない変更が"
                           "あります: ") +
                pageNames(left) +
                QStringLiteral("\n書き込まないと、これらの変更は書込後の再読込で失われます。"
                               "これらも書き込みますか?"),
            {QStringLiteral("書き込む"), QStringLiteral("書き込まない"),
             QStringLiteral("キャンセル")});
        if (answer == UserPrompts::Answer::Cancel) {
            return;
        }
        if (answer == UserPrompts::Answer::Save) {
            for (RecordPage *p : left) {
                p->writeBox()->setChecked(true);
            }
        }
    }
    storeCheckedTargets();
}

bool MainWindow::storeCheckedTargets()
{
    const WriteTargets targets = checkedTargets();
    if (targets.none()) {
        m_prompts->showMessage(QStringLiteral(
            "書換対象のチェックがすべて外れているため、書き換える内容がありません。"));
        return false;
    }
    if (!m_fileReady) {
        return false;
    }

    std::array<QString, kRememberedLists.size()> remembered;
    for (size_t i = 0; i < kRememberedLists.size(); ++i) {
        remembered[i] = page(kRememberedLists[i])->selectedText();
    }

    // Page to model: each page commits into its own table.
    for (RecordPage *p : m_pages) {
        if (targets.has(p->target())) {
            p->commitShown();
        }
    }

    // Model to file.
    const StoreOutcome outcome = StoreIntoUserFile(m_file, m_file.model, targets);
    if (!outcome.error.ok()) {
        m_prompts->showMessage(FileErrorMessage(outcome.error));
        return false;
    }

    LoadUserFile();
    for (size_t i = 0; i < kRememberedLists.size(); ++i) {
        page(kRememberedLists[i])->reselect(remembered[i]);
    }

    QStringList skipped;
    for (WriteTarget target : kStoreOrder) {
        if (outcome.skipped.has(target)) {
            skipped << tableName(target);
        }
    }
    if (!skipped.isEmpty()) {
        m_prompts->showMessage(
            QStringLiteral("次の書換対象は表の位置が見つからないため書き込んでいません: ") +
            skipped.join(QStringLiteral("、")));
    }
    QString done = QStringLiteral("書込完了!!");
    if (outcome.newBackup && outcome.backupFallback) {
        done += QStringLiteral("\nユーザーファイルの横の backup フォルダに書き込めなかったため、"
                               "書き込む前の内容を次の場所に保存しました: ") +
                QDir::toNativeSeparators(PlatformFile::displayName(outcome.backupPath));
    }
    m_prompts->showMessage(done);
    return true;
}

void MainWindow::reloadUserFile()
{
    if (mayDropPendingEdits()) {
        LoadUserFile();
    }
}

QList<RecordPage *> MainWindow::pendingPages(bool uncheckedOnly) const
{
    QList<RecordPage *> pages;
    for (const PagePlace &place : kPagePlaces) {
        RecordPage *p = page(place.target);
        if (p->hasPendingEdits() && !(uncheckedOnly && p->writeBox()->isChecked())) {
            pages << p;
        }
    }
    return pages;
}

bool MainWindow::mayDropPendingEdits()
{
    const QList<RecordPage *> pending = pendingPages();
    if (pending.isEmpty()) {
        return true;
    }
    const UserPrompts::Answer answer = m_prompts->ask(
        QStringLiteral("次のページに書き込まれていない変更があります: ") + pageNames(pending) +
            QStringLiteral("\n変更を書き込みますか?"),
        {QStringLiteral("書込"), QStringLiteral("破棄"), QStringLiteral("キャンセル")});
    switch (answer) {
    case UserPrompts::Answer::Save:
        // Written as "書込" writes them, with their pages checked for writing.
        for (RecordPage *p : pending) {
            p->writeBox()->setChecked(true);
        }
        return storeCheckedTargets();
    case UserPrompts::Answer::Discard:
        return true;
    case UserPrompts::Answer::Cancel:
        break;
    }
    return false;
}

void MainWindow::showPending()
{
    const QList<RecordPage *> pending = pendingPages();
    setWindowModified(!pending.isEmpty());
    m_pendingLabel->setText(pending.isEmpty()
                                ? QString()
                                : QStringLiteral("書き込まれていない変更: ") + pageNames(pending));
}

void MainWindow::showChanges()
{
    if (!m_changesWindow) {
        m_changesWindow = new ChangesWindow(this);
        connect(m_changesWindow->list(), &ChangeList::recordChosen, this,
                &MainWindow::showChangedRecord);
    }
    refreshChanges();
    m_changesWindow->show();
    m_changesWindow->raise();
    m_changesWindow->activateWindow();
}

void MainWindow::scheduleChanges()
{
    // An edit of a field sends many signals: the list follows once they are handled.
    if (!m_changesWindow || !m_changesWindow->isVisible() || m_changesDue) {
        return;
    }
    m_changesDue = true;
    QMetaObject::invokeMethod(this, &MainWindow::refreshChanges, Qt::QueuedConnection);
}

ScenarioModel MainWindow::pendingModel() const
{
    ScenarioModel model = m_file.model;
    for (RecordPage *p : m_pages) {
        p->commitShownInto(model);
    }
    return model;
}

void MainWindow::refreshChanges()
{
    m_changesDue = false;
    if (!m_changesWindow) {
        return;
    }
    ChangeList *list = m_changesWindow->list();
    if (!m_fileReady) {
        list->showChanges({}, {}, m_loadedModel, Edition::Plain);
        m_changesWindow->showSummary(0);
        return;
    }
    const ScenarioModel pending = pendingModel();
    QList<ChangeList::Group> groups;
    for (const PagePlace &place : kPagePlaces) {
        const RecordPage *p = page(place.target);
        groups.append({place.target, p->title(), p->writeBox()->isChecked()});
    }
    list->showChanges(CompareModels(m_file.profile, m_loadedModel, pending), groups, pending,
                      m_file.profile.edition);
    m_changesWindow->showSummary(list->changeCount());
}

void MainWindow::showChangedRecord(WriteTarget target, int record)
{
    for (const PagePlace &place : kPagePlaces) {
        if (place.target == target) {
            m_tabs->setCurrentIndex(place.tab);
        }
    }
    page(target)->showRecordOf(record);
}

RecordPage *MainWindow::activePage() const
{
    for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (auto *p = qobject_cast<RecordPage *>(w); p && p->window() == this) {
            return p;
        }
    }
    for (const PagePlace &place : kPagePlaces) {
        if (place.tab == m_tabs->currentIndex()) {
            return page(place.target);
        }
    }
    return nullptr;
}

void MainWindow::revertRecord(RecordPage *p)
{
    if (!m_fileReady || !p) {
        return;
    }
    p->revertShown(m_loadedModel);
}

void MainWindow::showRestore()
{
    // Putting a backup back reads the file again: pending edits would go.
    if (!m_fileReady || !mayDropPendingEdits() || !m_fileReady) {
        return;
    }
    if (!m_restoreWindow) {
        m_restoreWindow = new RestoreWindow(this);
        m_restoreWindow->setModal(true);
        connect(m_restoreWindow->backups(), &QTreeWidget::currentItemChanged, this,
                &MainWindow::showBackupDifference);
        connect(m_restoreWindow->restoreButton(), &QPushButton::clicked, this,
                &MainWindow::restoreBackup);
    }
    const LoadedUserFile asLoaded{m_file.path, m_file.profile, m_loadedModel, m_file.bytes};
    m_backupChoices.clear();
    QTreeWidget *list = m_restoreWindow->backups();
    const QSignalBlocker quiet(list);
    list->clear();
    for (const BackupSession::Found &found : BackupSession::thisRun().backupsOf(m_file.path)) {
        BackupChoice choice;
        choice.path = found.path;
        choice.read = ReadUserFileAs(found.path, m_file.profile.edition);
        choice.fits = choice.read.error.ok() && TablesFitLoadedFile(asLoaded, choice.read.file);
        if (choice.fits) {
            choice.changes = CompareUserFiles(asLoaded, choice.read.file);
        }
        auto *item = new QTreeWidgetItem(
            list, {QLocale().toString(found.made, QStringLiteral("yyyy/MM/dd HH:mm:ss")),
                   QLocale().formattedDataSize(found.size),
                   choice.fits ? QString::number(choice.changes.size())
                               : QStringLiteral("復元できません"),
                   QDir::toNativeSeparators(PlatformFile::displayName(found.path))});
        item->setData(0, Qt::UserRole, int(m_backupChoices.size()));
        m_backupChoices << choice;
    }
    m_restoreWindow->changes()->clear();
    m_restoreWindow->restoreButton()->setEnabled(false);
    m_restoreWindow->show();
    if (list->topLevelItemCount() > 0) {
        list->setCurrentItem(list->topLevelItem(0));
        showBackupDifference();
    }
}

void MainWindow::showBackupDifference()
{
    const QTreeWidgetItem *item = m_restoreWindow->backups()->currentItem();
    const qsizetype k = item ? item->data(0, Qt::UserRole).toInt() : -1;
    m_restoreWindow->restoreButton()->setEnabled(k >= 0);
    if (k < 0 || k >= m_backupChoices.size()) {
        m_restoreWindow->changes()->clear();
        return;
    }
    const BackupChoice &choice = m_backupChoices[k];
    QList<ChangeList::Group> groups;
    for (const PagePlace &place : kPagePlaces) {
        groups.append({place.target, page(place.target)->title(), true});
    }
    m_restoreWindow->changes()->showChanges(choice.changes, groups, choice.read.file.model,
                                            m_file.profile.edition);
}

void MainWindow::restoreBackup()
{
    const QTreeWidgetItem *item = m_restoreWindow->backups()->currentItem();
    const qsizetype k = item ? item->data(0, Qt::UserRole).toInt() : -1;
    if (k < 0 || k >= m_backupChoices.size() || !m_fileReady) {
        return;
    }
    const BackupChoice choice = m_backupChoices[k];
    const QString name = PlatformFile::displayName(fileNameOf(choice.path));
    if (!choice.read.error.ok()) {
        m_prompts->showMessage(
            QStringLiteral("このバックアップは読み込めないため、復元できません: ") + name + u'\n' +
            FileErrorMessage(choice.read.error));
        return;
    }
    if (!choice.fits) {
        m_prompts->showMessage(
            QStringLiteral(
                "このバックアップは版または表の位置が今のユーザーファイルと合わないため、"
                "復元できません: ") +
            name);
        return;
    }
    const UserPrompts::Answer answer = m_prompts->ask(
        QStringLiteral("ユーザーファイルをバックアップ %1 の内容に戻しますか? (違う項目: %2)\n"
                       "今の内容は書き換える前にバックアップされます。")
            .arg(name)
            .arg(choice.changes.size()),
        {QStringLiteral("復元"), QStringLiteral("復元しない"), QStringLiteral("キャンセル")});
    if (answer != UserPrompts::Answer::Save) {
        return;
    }
    const StoreOutcome outcome =
        StoreWholeBytes(m_file, choice.read.file.bytes, BackupSession::thisRun());
    if (!outcome.error.ok()) {
        m_prompts->showMessage(FileErrorMessage(outcome.error));
        return;
    }
    m_restoreWindow->accept();
    LoadUserFile();
    QString done = QStringLiteral("復元完了!!");
    if (outcome.newBackup) {
        done += QStringLiteral("\n復元する前の内容を次の場所に保存しました: ") +
                QDir::toNativeSeparators(PlatformFile::displayName(outcome.backupPath));
    }
    m_prompts->showMessage(done);
}

} // namespace vz4
