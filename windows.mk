# The Windows build of the command-line tool; the Makefile includes this file below its
# first target, "all".
#   make windows        build-windows/brisklet-cli.exe for 64-bit Windows (MinGW-w64, the
#                       preset "windows"), statically linked: it needs no DLL beside it
#   make test-windows   the Windows build's tests under Wine (brisklet.exe's windows among
#                       them, on an X server of their own), the tool's table of cases
#                       against the .exe, and the Linux and the Windows tool compared page
#                       for page, every page and every set of clean-ups, each page under a
#                       share of the sets (BRISKLET_SAMPLE_SEED)
#   make run-windows    brisklet.exe under Wine in a fresh folder of sample pages, on the
#                       display in DISPLAY (on an Xvfb of its own when there is none)
#   make test-full      the sweeps whole: test_real_pages and the other tests labelled
#                       "sweep" on Linux and under Wine, and the comparison, every page
#                       under every set of options (BRISKLET_FULL_SWEEP=1)
WINDOWS_BUILD ?= build-windows

# The tool's cases that cannot hold on Windows: the system's own words for a missing file
# (also in the JSON report), names with characters that Windows does not allow in names
# (a line break, a backslash, bytes that are not UTF-8: the -0 list read back and the JSON
# report), the rights of a folder (read without search; unreadable, excluded or below a PATH), and the
# memory of a run down a tree whose folders Windows holds by their whole long paths.
WINDOWS_CLI_CASES = -CliFolder.GoesOnAfterAFailedFileAndExitsWithOne:CliFolder.NamesWithDashesBlanksAndQuotes:CliFolder.FoldersThatCannotBeListedOrSearchedAreCountedAsFailed:CliFolder.ARunDownADeepTreeHoldsEachLevelsNameOnce:CliFolder.ACheckListReadBackRunsOnItsFiles:CliFolder.AnExcludedUnreadableFolderGivesNoError:CliFolder.TheJsonReportIsOneObjectALine:CliFolder.AFailureBelowAPathIsReportedOnce

.PHONY: windows test-windows test-full run-windows

windows: deps-windows
	@test -f $(WINDOWS_BUILD)/build.ninja || cmake --preset windows -B $(WINDOWS_BUILD)
	cmake --build $(WINDOWS_BUILD) --target brisklet-cli brisklet

run-windows: windows
	scripts/run-windows $(WINDOWS_BUILD)/brisklet.exe

test-windows: windows all
	cmake --build $(WINDOWS_BUILD)
	cd $(WINDOWS_BUILD) && ctest --output-on-failure -j2
	BRISKLET_WINEPREFIX=$(CURDIR)/$(WINDOWS_BUILD)/wine-cli-cases; \
	  export BRISKLET_WINEPREFIX; \
	  BRISKLET_CLI_RUNNER=$(CURDIR)/scripts/wine-run \
	  BRISKLET_CLI=$(CURDIR)/$(WINDOWS_BUILD)/brisklet-cli.exe \
	  $(BUILD)/tests/cli/test_cli --gtest_filter=$(WINDOWS_CLI_CASES); \
	  status=$$?; scripts/wine-run --end-session; exit $$status
	tests/windows/compare_with_linux.sh $(BUILD)/brisklet-cli $(WINDOWS_BUILD)/brisklet-cli.exe

test-full: deps-test windows all
	cmake --build $(WINDOWS_BUILD)
	cd $(BUILD) && BRISKLET_FULL_SWEEP=1 ctest --output-on-failure -j2 -L sweep
	cd $(WINDOWS_BUILD) && BRISKLET_FULL_SWEEP=1 ctest --output-on-failure -j2 -L sweep
	BRISKLET_FULL_SWEEP=1 tests/windows/compare_with_linux.sh $(BUILD)/brisklet-cli \
	  $(WINDOWS_BUILD)/brisklet-cli.exe
