# The fuzzing build (BRUMETA_FUZZ=ON): clang's libFuzzer with AddressSanitizer and
# UndefinedBehaviorSanitizer over the whole core and the in-memory platform.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "BRUMETA_FUZZ needs clang (libFuzzer): CXX=clang++-16 cmake ...")
endif()
if(NOT BRUMETA_PLATFORM STREQUAL "fake")
  message(FATAL_ERROR "BRUMETA_FUZZ runs the core on the in-memory platform: add -DBRUMETA_PLATFORM=fake")
endif()
if(BRUMETA_BUILD_TESTS OR BRUMETA_BUILD_UI OR BRUMETA_BUILD_BENCH)
  message(FATAL_ERROR "BRUMETA_FUZZ builds the harnesses only: set BRUMETA_BUILD_TESTS, "
                      "BRUMETA_BUILD_UI and BRUMETA_BUILD_BENCH to OFF")
endif()
if(BRUMETA_SANITIZE)
  message(FATAL_ERROR "BRUMETA_FUZZ chooses its own sanitizers (address,undefined): leave BRUMETA_SANITIZE empty")
endif()

# Every object gets the coverage hooks and the sanitizers; only the harnesses link libFuzzer's main.
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                    -fno-sanitize-recover=all)
add_link_options(-fsanitize=address,undefined)

# libstdc++ 12 offers std::expected only when __cpp_concepts >= 202002L; clang 16 implements
# what it needs but still announces an older value.
if(CMAKE_CXX_COMPILER_VERSION VERSION_LESS 17)
  add_compile_options(-U__cpp_concepts -D__cpp_concepts=202002L)
endif()

# What fuzzing wants from every object: assertions on, line tables for the reports, and an
# optimisation level that compiles quickly and keeps the sanitizers' reports readable.
set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O1 -gline-tables-only")
