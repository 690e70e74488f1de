#pragma once

class DesktopServices;

namespace LastWindow {

// Ends the program through the desktop services once no window of it is left on screen, in
// place of Qt's quit on the last window closed. That one does not count tool windows (the
// exit and theme confirmations) and, when it quits, closes every window, which lets a window
// whose close shows another window start the round again for ever. Windows that hand over
// show the next window before they close, so between them a window is always on screen.
void endProgramWhenNoneShown(DesktopServices& services);

// True while any top-level window of the program is visible.
bool anyShown();

} // namespace LastWindow
