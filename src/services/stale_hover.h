#pragma once

// A modal box takes the mouse's events while it is open, so a tool button that was under
// the mouse when the box opened never hears that the mouse left, and stays drawn raised.
// Called when a box closes: every widget that still counts itself under the mouse but no
// longer is gets its leave.
void forgetStaleHover();
