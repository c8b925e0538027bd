#pragma once
// Twips to pixels with the screen's own dots per inch.

namespace orv::shell {

// `vertical` picks the screen's vertical resolution, otherwise the horizontal one.
int Twips_To_Pixels(double twips, bool vertical);

} // namespace orv::shell
