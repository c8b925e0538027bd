#pragma once
// The setup page's Cancel and Save, made by the audio half whose steps they run.

class QWidget;

namespace orv::audio {

void makeSetupPageButtons(QWidget &setupPage);

} // namespace orv::audio
