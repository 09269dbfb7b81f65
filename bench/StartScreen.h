#pragma once

#include <array>

class QMainWindow;
class QWidget;

// The editor's screens built with plain Qt classes (StartScreen.cpp, written
// by vz_make_start_floor from the editor's window).

inline constexpr int kScreenTabs = 5;

// The first screen, as the window is first painted.
void BuildStartScreen(QMainWindow &window);
// The page of tab t (1 to 4) as it is when first opened, built into an empty page.
void BuildOpenedTab1(QWidget &page);
void BuildOpenedTab2(QWidget &page);
void BuildOpenedTab3(QWidget &page);
void BuildOpenedTab4(QWidget &page);
// The whole window with every tab and inner tab opened once, tab 0 shown.
void BuildFullScreen(QMainWindow &window);

inline constexpr std::array<void (*)(QWidget &), kScreenTabs> kBuildOpenedTab = {
    nullptr, &BuildOpenedTab1, &BuildOpenedTab2, &BuildOpenedTab3, &BuildOpenedTab4};
