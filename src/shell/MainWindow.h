#pragma once

#include "pages/PageContext.h"
#include "pages/PageSet.h"
#include "shell/IniFile.h"
#include "userfile/UserFileIo.h"
#include "userfile/exchange/UserFileDiff.h"

#include <QMainWindow>
#include <QStringList>

#include <array>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;

namespace vz4 {

class AboutDialog;
class ChangesWindow;
class RestoreWindow;
class RecordPage;
class UserPrompts;

// frmMain: the tabbed record pages, the buttons "書込", "再読込", "閉じる", the
// menus, and the load and store of the user file.
//
// While a page holds edits that are not written (RecordPage::hasPendingEdits),
// the window is modified (its title marked) and its status bar names those
// pages; whatever would drop them (closing the window, "開く", a dropped file,
// "再読込", the sort-order buttons) first asks whether to write them, drop
// them or do nothing; "書込" asks whether to write them too when their pages
// are not checked for writing.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    struct Options
    {
        UserPrompts *prompts = nullptr; // nullptr: message boxes and the file dialog
        QString iniPath;                // empty: the settings file beside the executable
    };

    explicit MainWindow(const Options &options, QWidget *parent = nullptr);
    MainWindow() : MainWindow(Options{}) {}
    ~MainWindow() override;

    // The start sequence: settings, edition menu, value lists, startup load.
    // A userFile given (from the command line) is loaded in place of the
    // remembered one.
    void start(const QString &userFile = QString());

    void LoadUserFile();
    // "書込": asks first when pages not checked for writing hold pending edits.
    void StoreUserFile();
    void UseChange(bool flag);

    QString currentFilePath() const { return m_currentPath; }
    QString editionSetting() const { return m_editionSetting; }

protected:
    void closeEvent(QCloseEvent *event) override;
    // A user file dragged onto any part of the window is opened as "開く" opens it.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    // "最近使ったファイル": the last files loaded, newest first; one loaded
    // again moves to the top.
    void rememberRecentFile(const QString &path);
    void showRecentFiles();
    void buildPages();
    // Makes the controls of the pages of tab (0 to 4), when not made yet.
    void makeTabPages(int tab);
    SettingsFiles settingsFiles() const;
    // A settings file that is no regular file, or is too large, is neither
    // read nor written: it is reported once, at the start.
    void reportUnusableSettings(const QString &ini);
    // Stores the window's position, the edition and the file path; a settings
    // file that cannot be written is reported, once.
    void writeSettings();
    QString SelectUserFile();
    void chooseEdition(bool pk);
    void openUserFile();
    // Opens path as "開く" does once a file is chosen, after the question
    // about pending edits.
    void openPath(const QString &path);
    // "再読込".
    void reloadUserFile();
    // The question before pending edits would be dropped: true to go on (the
    // edits written, or the user drops them), false to stay.
    bool mayDropPendingEdits();
    // The store of the checked write targets; true when the file was written.
    bool storeCheckedTargets();
    // The pages that hold pending edits (only those not checked for writing),
    // in the order of the tabs.
    QList<RecordPage *> pendingPages(bool uncheckedOnly = false) const;
    // The window's modified mark and its status bar.
    void showPending();
    void showVersion();
    void setDialogFolder();
    // The tab control and, through UseChange, the write and reload buttons.
    void setPagesUsable(bool usable);
    WriteTargets checkedTargets() const;
    RecordPage *page(WriteTarget target) const { return m_pages[static_cast<size_t>(target)]; }

    // "変更点": the window of what a store would change, and bringing it up
    // to date (at once, or once the events of an edit are handled).
    void showChanges();
    void refreshChanges();
    void scheduleChanges();
    // The model with what every page shows committed into a copy.
    ScenarioModel pendingModel() const;
    // A line of "変更点" chosen: its page's tab opened and its record shown.
    void showChangedRecord(WriteTarget target, int record);
    // "この記録を元に戻す": the record shown on p back to its values as loaded.
    void revertRecord(RecordPage *p);
    // "バックアップから復元…": the backups of the file, the difference of the
    // one chosen, and putting its bytes in place of the file as a store does.
    void showRestore();
    void showBackupDifference();
    void restoreBackup();
    // The page of the control with the focus, else the first of the tab shown.
    RecordPage *activePage() const;

    UserPrompts *m_prompts = nullptr;
    std::unique_ptr<UserPrompts> m_ownPrompts;
    QString m_iniOverride;
    bool m_settingsFailureShown = false;
    QString m_unusableSettings; // the settings file reported at the start, if any

    // State of the window for the whole run.
    LoadedUserFile m_file;       // the model and profile of the last load
    ScenarioModel m_loadedModel; // the model as the last load read it, never edited
    PageContext m_context;       // what the pages show of the last load
    bool m_fileReady = false;    // m_file holds a complete load that may be stored
    QString m_currentPath;
    QString m_editionSetting = QStringLiteral("0");
    bool m_startupLoad = true;

    // The open dialog's settings.
    QString m_dialogFileName;
    QString m_dialogFilter;
    QString m_dialogFolder;

    QTabWidget *m_tabs = nullptr;
    QPushButton *m_update = nullptr;
    QPushButton *m_read = nullptr;
    QPushButton *m_close = nullptr;
    QPushButton *m_changesButton = nullptr;
    QAction *m_changesAction = nullptr;
    QAction *m_revertAction = nullptr;
    ChangesWindow *m_changesWindow = nullptr;
    QAction *m_restoreAction = nullptr;
    RestoreWindow *m_restoreWindow = nullptr;
    // The backups the restore window lists, read as versions of the file.
    struct BackupChoice
    {
        QString path;
        LoadOutcome read;
        bool fits = false; // of the file's edition, length and table places
        QList<FieldChange> changes;
    };
    QList<BackupChoice> m_backupChoices;
    bool m_changesDue = false;
    QAction *m_openAction = nullptr;
    QAction *m_updateAction = nullptr;
    QAction *m_readAction = nullptr;
    QMenu *m_recentMenu = nullptr;
    QStringList m_recentFiles;
    QStringList m_recentShown; // the files m_recentMenu lists
    QAction *m_closeAction = nullptr;
    QAction *m_normalAction = nullptr;
    QAction *m_pkAction = nullptr;
    QAction *m_versionAction = nullptr;
    QLabel *m_pendingLabel = nullptr;
    AboutDialog *m_about = nullptr;

    PageSet m_pages{};
};

} // namespace vz4
