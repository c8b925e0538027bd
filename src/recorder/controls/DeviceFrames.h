#pragma once
// The setup page's two device frames, made by the audio half that fills and reads them:
// "Input Device Settings" (the input devices and channels with the driver's Panel
// button) and "Ouput Device Settings" (the output devices and channels, the output
// volume and its initial choice).

class QWidget;

namespace orv::audio {

// Makes both frames with their controls on the setup page, at the page's design places.
void makeDeviceFrames(QWidget &setupPage);

} // namespace orv::audio
