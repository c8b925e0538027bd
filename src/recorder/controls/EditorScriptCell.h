#pragma once
// The editor page's script cell, made by the audio half whose editor page shows and
// writes the current line in it: the file name (txbFileName(7)), the content
// (txbContent(7)) and the comments (txbComments(7), shown on request).

class QWidget;

namespace orv::audio {

// Makes the cell's frame and boxes on the editor page; the page places them.
void makeEditorScriptCell(QWidget &editorPage);

} // namespace orv::audio
