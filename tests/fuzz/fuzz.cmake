# The fuzz targets, built by clang when configured with -DKADMI_FUZZ=ON
# (scripts/fuzz.sh does so, with the sanitizers, and runs each for its share
# of a bounded time). Every tests/fuzz/<Name>Fuzzer.cpp is one target,
# <name>_fuzzer (ConfigReaderFuzzer.cpp: config_reader_fuzzer), whose seeds
# are tests/fuzz/corpus/<name>; in such a build CTest also replays them.
if(KADMI_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  target_compile_options(kadmi_core PRIVATE -fsanitize=fuzzer-no-link)
  file(GLOB fuzzer_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*Fuzzer.cpp)
  foreach(source ${fuzzer_sources})
    get_filename_component(stem ${source} NAME_WE)
    string(REGEX REPLACE "Fuzzer$" "" camel ${stem})
    string(REGEX REPLACE "([a-z0-9])([A-Z])" "\\1_\\2" snake ${camel})
    string(TOLOWER ${snake} name)
    add_executable(${name}_fuzzer ${source})
    target_compile_options(${name}_fuzzer PRIVATE -fsanitize=fuzzer)
    target_link_options(${name}_fuzzer PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name}_fuzzer PRIVATE kadmi_test_support)
    add_test(NAME ${camel}FuzzSeeds COMMAND ${name}_fuzzer -runs=0 ${CMAKE_CURRENT_LIST_DIR}/corpus/${name})
  endforeach()
endif()
