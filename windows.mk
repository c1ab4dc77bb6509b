# The Windows targets; the Makefile includes this file below its first target, "all".
#   make windows-test     cross-build the Win32 platform layer's tests (MinGW-w64) and run
#                         them under Wine
#   make windows-compare WINDOWS_CLI=path/brisklet-cli.exe
#                         hold a Windows brisklet-cli against the Linux one, page for page
WIN_BUILD ?= build-win
# CMake looks for a relative toolchain path in the build folder, hence the full one.
WIN_TOOLCHAIN = $(CURDIR)/cmake/mingw-w64-x86_64.cmake
WINDOWS_CLI ?=

.PHONY: windows-deps windows-configure windows-test windows-compare

windows-deps:
	@scripts/install-windows-deps

windows-configure: windows-deps
	@test -f $(WIN_BUILD)/build.ninja || cmake -S tests/windows -B $(WIN_BUILD) -G Ninja \
	  --toolchain $(WIN_TOOLCHAIN) -DCMAKE_BUILD_TYPE=RelWithDebInfo

windows-test: windows-configure
	cmake --build $(WIN_BUILD)
	cd $(WIN_BUILD) && ctest --output-on-failure --timeout 600 -j2

windows-compare: configure windows-deps
	@test -n "$(WINDOWS_CLI)" || { echo "make windows-compare WINDOWS_CLI=path/brisklet-cli.exe" >&2; exit 2; }
	cmake --build $(BUILD) --target brisklet-cli
	tests/windows/compare_with_linux.sh $(BUILD)/brisklet-cli $(WINDOWS_CLI)
