#include "recorder/controls/EditorScriptCell.h"

#include "studio/ui/Controls.h"
#include "studio/ui/RichCell.h"

namespace orv::audio {

using studio::indexed;
using studio::makeControl;

void makeEditorScriptCell(QWidget &editorPage)
{
    auto *script = makeControl<QGroupBox>(&editorPage, QStringLiteral("frEditorScript"));
    makeControl<studio::RichCell>(script, indexed("txbContent", 7));
    makeControl<studio::RichCell>(script, indexed("txbComments", 7))->hide();
    makeControl<QLineEdit>(script, indexed("txbFileName", 7));
}

} // namespace orv::audio
