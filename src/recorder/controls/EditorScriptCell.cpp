/*
 * Makes the editor page's script frame with its content, comments and file-name boxes, and leaves
 * their placement to the page.
 */
#include "recorder/controls/EditorScriptCell.h"

#include "widgets/Controls.h"
#include "widgets/RichCell.h"

namespace orv::audio {

using widgets::indexed;
using widgets::makeControl;

void makeEditorScriptCell(QWidget &editorPage)
{
    auto *script = makeControl<QGroupBox>(&editorPage, QStringLiteral("frEditorScript"));
    makeControl<widgets::RichCell>(script, indexed("txbContent", 7));
    // The comments cell starts hidden and shows only on request.
    makeControl<widgets::RichCell>(script, indexed("txbComments", 7))->hide();
    makeControl<QLineEdit>(script, indexed("txbFileName", 7));
}

} // namespace orv::audio
