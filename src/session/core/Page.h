#pragma once
// The main window's pages. A page is one frame; the setup page opens over the page it
// returns to.

namespace orv::session {

enum class Page { Recorder, Setup, Editor };

} // namespace orv::session
