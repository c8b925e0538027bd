#include "studio/ui/Pixels.h"

#include "shell/core/Scaling.h"

#include <QGuiApplication>
#include <QScreen>

namespace orv::studio {

int Twips_To_Pixels(double twips, bool vertical)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const double dpi = !screen ? 96.0 : vertical ? screen->logicalDotsPerInchY() : screen->logicalDotsPerInchX();
    return shell::twipsToPixels(twips, dpi);
}

int scaledPixels(double twips, double scale, bool vertical)
{
    return Twips_To_Pixels(shell::scaledTwips(twips, scale), vertical);
}

} // namespace orv::studio
