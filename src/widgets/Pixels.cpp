/*
 * Scales a designed twips value by the window scale, then converts it to pixels.
 */
#include "widgets/Pixels.h"

#include "shell/core/Scaling.h"

namespace orv::widgets {

int scaledPixels(double twips, double scale, bool vertical)
{
    return Twips_To_Pixels(shell::scaledTwips(twips, scale), vertical);
}

} // namespace orv::widgets
