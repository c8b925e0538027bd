#pragma once
// A test's own screen for the offscreen platform: its size, 96 dots per inch, and
// window frames, so that a window's frame geometry is real. Call before the
// QApplication is made; the returned folder holds the configuration and must live
// as long as the application.

#include <QTemporaryDir>

#include <memory>

namespace orv::test {

std::unique_ptr<QTemporaryDir> useOffscreenScreen(int width, int height);

// The screen ORV_TOUR_SCREEN names ("1366x768"; set per run by the test list), else 1920x1080.
std::unique_ptr<QTemporaryDir> useTourScreen();

} // namespace orv::test
