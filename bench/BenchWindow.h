#pragma once

// The settings file that starts the editor on a benchmark's user file, and
// the real main window as the window benchmarks measure it.

#include "QuietPrompts.h"
#include "shell/MainWindow.h"
#include "support/widgets/OpenTabs.h"
#include "support/widgets/StartSettings.h"

#include <QApplication>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace vz4 {

// Writes the settings file vz4editor.ini into dir, naming userFile in the PK
// edition; its path, or empty when it cannot be written.
inline QString WritePkSettings(const QTemporaryDir &dir, const QString &userFile)
{
    const QString ini = dir.filePath(QStringLiteral("vz4editor.ini"));
    return WriteStartSettings(ini, userFile, QStringLiteral("1")) ? ini : QString();
}

// The window started on the settings file ini, shown, with every tab opened
// once and the pending events processed.
inline std::unique_ptr<MainWindow> StartWindow(QuietPrompts &prompts, const QString &ini)
{
    auto window = std::make_unique<MainWindow>(MainWindow::Options{&prompts, ini});
    window->start();
    window->show();
    OpenEveryTab(window.get());
    QApplication::processEvents();
    return window;
}

} // namespace vz4
