#pragma once

class QMainWindow;

// Builds the editor's first screen into window with plain Qt classes
// (StartScreen.cpp, written by vz_make_start_floor).
void BuildStartScreen(QMainWindow &window);
