# The tests of a cross build run under Wine through CMAKE_CROSSCOMPILING_EMULATOR
# (scripts/wine-run) and share one Wine prefix per ctest run: bringing a prefix up costs
# seconds, a run in a ready one a fraction of a second. The ctest fixture "wine_session"
# clears what a killed run left before the first test and ends the session after the
# last, so no Wine process outlives a run, however few of the tests it runs.
set(BRISKLET_WINE_SESSION_PREFIX ${CMAKE_BINARY_DIR}/wine-session)

function(brisklet_add_wine_session)
  set(end_session ${CMAKE_COMMAND} -E env BRISKLET_WINEPREFIX=${BRISKLET_WINE_SESSION_PREFIX}
                  ${CMAKE_CROSSCOMPILING_EMULATOR} --end-session)
  add_test(NAME wine_session_clear COMMAND ${end_session})
  set_tests_properties(wine_session_clear PROPERTIES FIXTURES_SETUP wine_session TIMEOUT 60)
  add_test(NAME wine_session_end COMMAND ${end_session})
  set_tests_properties(wine_session_end PROPERTIES FIXTURES_CLEANUP wine_session TIMEOUT 60)
endfunction()

# Makes tests that run a Windows program (add_test with an executable target as its
# command) run it in the session's prefix.
function(brisklet_run_in_wine_session)
  set_tests_properties(${ARGN} PROPERTIES
    ENVIRONMENT BRISKLET_WINEPREFIX=${BRISKLET_WINE_SESSION_PREFIX}
    FIXTURES_REQUIRED wine_session)
endfunction()
