#pragma once

// Start-up, in its fixed order: the application icon, then the main window Form1 with its
// creation handler, then the hidden help window Form2 and viewer window Form3. Each
// reference is set before its window's creation handler runs. Needs a QApplication.
void createWindows();

// Destroys the three windows after the message loop, the others before the main window.
void destroyWindows();
