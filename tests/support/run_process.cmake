# The process runner of the tests and the benchmarks. Either folder may be built without
# the other, so each includes this file and the first to do so defines the library.
include_guard(GLOBAL)

add_library(brisklet_run_process STATIC ${CMAKE_CURRENT_LIST_DIR}/run_process.cpp)
target_include_directories(brisklet_run_process PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
