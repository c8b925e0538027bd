#pragma once
// Twips to screen pixels with the screen's own dots per inch.

namespace orv::studio {

// `vertical` uses the vertical resolution (tops, heights), else the horizontal one.
int Twips_To_Pixels(double twips, bool vertical);

// A designed value at the window scale, converted to pixels.
int scaledPixels(double twips, double scale, bool vertical);

} // namespace orv::studio
