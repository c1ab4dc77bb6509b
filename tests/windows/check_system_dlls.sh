#!/usr/bin/env bash
# Fails when a Windows program needs a DLL that a bare Windows lacks (MinGW's libstdc++,
# libgcc or winpthreads): the build must have linked them in.
#   tests/windows/check_system_dlls.sh OBJDUMP PROGRAM.exe
set -euo pipefail

objdump=${1:?usage: check_system_dlls.sh OBJDUMP PROGRAM.exe}
program=${2:?usage: check_system_dlls.sh OBJDUMP PROGRAM.exe}

mapfile -t dlls < <("$objdump" -p "$program" | sed -n 's/^[[:space:]]*DLL Name: //p')
if [ ${#dlls[@]} -eq 0 ]; then
  echo "$program: no DLL imports found; is it a Windows program?" >&2
  exit 1
fi

foreign=()
for dll in "${dlls[@]}"; do
  case "${dll,,}" in
    kernel32.dll | msvcrt.dll | ucrtbase.dll | api-ms-win-*.dll | ntdll.dll | advapi32.dll | \
      user32.dll | shell32.dll | ole32.dll | ws2_32.dll | bcrypt.dll | mpr.dll | gdi32.dll | \
      comctl32.dll) ;;
    *) foreign+=("$dll") ;;
  esac
done

echo "$program imports ${dlls[*]}"
if [ ${#foreign[@]} -gt 0 ]; then
  echo "$program needs DLLs that a bare Windows lacks: ${foreign[*]}" >&2
  exit 1
fi
