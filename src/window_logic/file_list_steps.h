#pragma once

// What the viewer may do with the main window's file list, and nothing more: see where the
// selection stands and how many entries there are, and show the file of another entry (its
// entry is selected first, then the main window's show-file command loads it). The main
// window gives it; the viewer holds it from start-up on.
class FileListSteps {
  public:
    virtual int selectedIndex() const = 0;
    virtual int entryCount() const = 0;
    virtual void showEntry(int index) = 0;

  protected:
    ~FileListSteps() = default;
};
