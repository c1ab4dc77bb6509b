# The Windows build of the command-line tool; the Makefile includes this file below its
# first target, "all".
#   make windows        build-windows/brisklet-cli.exe for 64-bit Windows (MinGW-w64, the
#                       preset "windows"), statically linked: it needs no DLL beside it
#   make test-windows   the Windows build's tests under Wine, the tool's table of cases
#                       against the .exe, and the Linux and the Windows tool compared page
#                       for page under every set of clean-ups
WINDOWS_BUILD ?= build-windows

# The tool's cases that cannot hold on Windows: the system's own words for a missing file,
# a name with characters that Windows does not allow in names, the rights of a folder
# (read without search), and the memory of a run down a tree whose folders Windows holds
# by their whole long paths.
WINDOWS_CLI_CASES = -CliFolder.GoesOnAfterAFailedFileAndExitsWithOne:CliFolder.NamesWithDashesBlanksAndQuotes:CliFolder.FoldersThatCannotBeListedOrSearchedAreCountedAsFailed:CliFolder.ARunDownADeepTreeHoldsEachLevelsNameOnce

.PHONY: windows test-windows

windows: deps-windows
	@test -f $(WINDOWS_BUILD)/build.ninja || cmake --preset windows -B $(WINDOWS_BUILD)
	cmake --build $(WINDOWS_BUILD) --target brisklet-cli

test-windows: windows all
	cmake --build $(WINDOWS_BUILD)
	cd $(WINDOWS_BUILD) && ctest --output-on-failure --timeout 600 -j2
	BRISKLET_WINEPREFIX=$(CURDIR)/$(WINDOWS_BUILD)/wine-cli-cases; \
	  export BRISKLET_WINEPREFIX; \
	  BRISKLET_CLI_RUNNER=$(CURDIR)/scripts/wine-run \
	  BRISKLET_CLI=$(CURDIR)/$(WINDOWS_BUILD)/brisklet-cli.exe \
	  $(BUILD)/tests/cli/test_cli --gtest_filter=$(WINDOWS_CLI_CASES); \
	  status=$$?; scripts/wine-run --end-session; exit $$status
	tests/windows/compare_with_linux.sh $(BUILD)/brisklet-cli $(WINDOWS_BUILD)/brisklet-cli.exe
