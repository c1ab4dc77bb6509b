#pragma once

#include <QPalette>

// The light colours the windows are drawn in, whatever the desktop's theme: button face,
// white fields, black text, the classic highlight. Under a dark theme the desktop's palette
// would put light text on the fields beside the described navy and grey, and both would
// be unreadable; with every role set here, the windows look the same everywhere.
QPalette classicPalette();
