/*
 * Makes a duration box for each grid cell plus the editor page's box: only the current cell's box
 * goes on the recorder page, and the rest sit hidden on the window.
 */
#include "recorder/controls/DurationBoxes.h"

#include "studio/core/GridModel.h"
#include "widgets/Controls.h"

namespace orv::audio {

using widgets::indexed;
using widgets::makeControl;

void makeDurationBoxes(QWidget &window, QWidget &recorderPage, QWidget &editorPage)
{
    makeControl<QLabel>(&recorderPage, QStringLiteral("lbRecorderDuration"), QStringLiteral("Duration"));
    for (int cell = 0; cell < studio::kCellCount; ++cell) {
        // If kCurrentCell is 3, cell 3's box goes on the recorder page and every other cell's box
        // is hidden.
        if (cell == studio::kCurrentCell)
            makeControl<QLineEdit>(&recorderPage, indexed("txbDuration", cell));
        else
            makeControl<QLineEdit>(&window, indexed("txbDuration", cell))->hide();
    }
    makeControl<QLineEdit>(&editorPage, indexed("txbDuration", 7));
}

} // namespace orv::audio
