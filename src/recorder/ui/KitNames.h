#pragma once
// The window kit's helpers under the studio names the take recorder and the editor
// page were written with, until those pieces are rewritten over the kit's own names.

#include "widgets/Controls.h"
#include "widgets/OptionGroups.h"
#include "widgets/Pixels.h"
#include "widgets/RichCell.h"

namespace orv::studio {

using widgets::chosenOption;
using widgets::makeControl;
using widgets::twipsRect;
using widgets::Twips_To_Pixels;

} // namespace orv::studio
