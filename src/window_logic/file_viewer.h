#pragma once

#include <string>

// What the main window may do with the viewer, and nothing more: show it a file. The viewer
// gives it; the main window holds it from start-up on, as the viewer holds the main
// window's FileListSteps.
class FileViewer {
  public:
    // The show-file command: the text of the file at path in the viewer, which is shown; a
    // message box asks for a file when there is none at path.
    virtual void showFile(const std::string& path) = 0;

  protected:
    ~FileViewer() = default;
};
