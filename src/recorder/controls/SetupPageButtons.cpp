/*
 * Creates the setup page's Cancel and Save push buttons, each with a tooltip, and places both with
 * placeTwips on one row (y 6500), each 1500 by 500.
 */
#include "recorder/controls/SetupPageButtons.h"

#include "widgets/Controls.h"

#include <QPushButton>

namespace orv::audio {

using widgets::makeControl;
using widgets::placeTwips;

void makeSetupPageButtons(QWidget &setupPage)
{
    auto *cancel = makeControl<QPushButton>(&setupPage, QStringLiteral("cbCancelSetupData"), QStringLiteral("Cancel"));
    cancel->setToolTip(QStringLiteral("Exit Without Saving Changes"));
    placeTwips(cancel, 8880, 6500, 1500, 500);
    auto *save = makeControl<QPushButton>(&setupPage, QStringLiteral("cbSaveSetupData"), QStringLiteral("Save"));
    save->setToolTip(QStringLiteral("Save Changes Then Exit"));
    // Save's left edge is 1680 past Cancel's: Cancel's 1500 width plus a 180 gap.
    placeTwips(save, 10560, 6500, 1500, 500);
}

} // namespace orv::audio
