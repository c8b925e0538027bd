#pragma once
// Twips to screen pixels with the screen's own dots per inch.

#include "shell/ui/Twips.h"

namespace orv::widgets {

using shell::Twips_To_Pixels;

// A designed value at the window scale, converted to pixels.
int scaledPixels(double twips, double scale, bool vertical);

} // namespace orv::widgets
