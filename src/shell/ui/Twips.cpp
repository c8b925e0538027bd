/*
 * Converts twips to pixels at the primary screen's logical resolution on the chosen axis, or at 96
 * dots per inch without a screen.
 */
#include "Twips.h"

#include "shell/core/Scaling.h"

#include <QGuiApplication>
#include <QScreen>

namespace orv::shell {

int Twips_To_Pixels(double twips, bool vertical)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const double dpi = !screen ? 96.0 : vertical ? screen->logicalDotsPerInchY() : screen->logicalDotsPerInchX();
    return twipsToPixels(twips, dpi);
}

} // namespace orv::shell
