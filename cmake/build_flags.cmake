# Optimisation and debug information per part of the build, for the default configuration
# (RelWithDebInfo). A cold build spends its time generating and describing code, not parsing:
#  - the app, its libraries and the benchmarks: -O2 as shipped and as measured, with line tables
#    only (the package strips debug information; full -g made each file a fifth slower to build);
#  - the test programs (brumeta_test_program_flags() in their folders): -O0 with line tables
#    only, so backtraces keep file and line; their own code is never what a test measures, and
#    the core they link keeps -O2;
#  - the sanitizer trees, line tables only: ASan+UBSan at -O0 (its suites wait on SQLite and on
#    processes, not on our code), TSan at -O2 (its threads keep the shipped build's timing).
# Line tables are what the sanitizers' reports need. A value given on the command line
# (-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=...) is kept.
set(brumeta_flags_given OFF)
if(NOT CMAKE_CXX_FLAGS_RELWITHDEBINFO STREQUAL "-O2 -g -DNDEBUG")
  set(brumeta_flags_given ON)
endif()
if(NOT brumeta_flags_given)
  set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O2 -g1 -DNDEBUG")
  set(CMAKE_C_FLAGS_RELWITHDEBINFO "-O2 -g1 -DNDEBUG")
endif()

if(BRUMETA_SANITIZE AND NOT brumeta_flags_given)
  if(BRUMETA_SANITIZE MATCHES "thread")
    set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O2 -g1 -DNDEBUG")
  else()
    set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O0 -g1 -DNDEBUG")
  endif()
  set(CMAKE_C_FLAGS_RELWITHDEBINFO "${CMAKE_CXX_FLAGS_RELWITHDEBINFO}")
endif()

# Called first in the folders of test programs.
macro(brumeta_test_program_flags)
  if(NOT BRUMETA_SANITIZE AND NOT BRUMETA_FUZZ AND NOT brumeta_flags_given)
    set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O0 -g1 -DNDEBUG")
  endif()
endmacro()

# Sources are compiled sixteen to a unit, which parses the shared headers and generates the JSON
# templates once per batch rather than once per file (a cold ASan tree took 24 minutes on two
# cores file by file, 7 minutes in batches). clang-tidy still reads each source on its own
# (tools/checks/tidy_sources.py). A value given on the command line is kept.
if(NOT DEFINED CMAKE_UNITY_BUILD)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE 16)
endif()
