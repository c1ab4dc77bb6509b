#pragma once

#include "scratch_folder.h"

#include <filesystem>
#include <optional>
#include <string>

// Points %LOCALAPPDATA%, where the state folder for the journals of writes in place lies,
// at a scratch folder for one test; the variable is put back as it was when the test ends.
class ScratchLocalAppData {
  public:
    ScratchLocalAppData();
    ~ScratchLocalAppData();
    ScratchLocalAppData(const ScratchLocalAppData&) = delete;
    ScratchLocalAppData& operator=(const ScratchLocalAppData&) = delete;

    const std::filesystem::path& path() const { return folder_.path(); }
    std::filesystem::path stateFolder() const { return path() / L"brisklet"; }

    // Names another folder, or none (nullptr), instead.
    static void set(const wchar_t* value);

  private:
    ScratchFolder folder_;
    std::optional<std::wstring> previous_;
};
