/*
 * Points LOCALAPPDATA at a scratch folder while the object lives, then restores the earlier value
 * or removes the variable if it was unset.
 */
#include "local_app_data.h"

#include <windows.h>

namespace {

constexpr const wchar_t* variable = L"LOCALAPPDATA";

std::optional<std::wstring> current() {
    const DWORD size = GetEnvironmentVariableW(variable, nullptr, 0);
    if (size == 0)
        return std::nullopt;
    std::wstring value(size, L'\0');
    // The sizing call counted the terminating null, but the filling call returns the length
    // without it, so the resize drops it.
    value.resize(GetEnvironmentVariableW(variable, value.data(), size));
    return value;
}

} // namespace

ScratchLocalAppData::ScratchLocalAppData() : previous_(current()) {
    set(path().c_str());
}

ScratchLocalAppData::~ScratchLocalAppData() {
    set(previous_ ? previous_->c_str() : nullptr);
}

void ScratchLocalAppData::set(const wchar_t* value) {
    SetEnvironmentVariableW(variable, value);
}
