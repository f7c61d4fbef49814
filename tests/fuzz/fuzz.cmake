# The fuzz targets (the configuration reader, the tape player, the PK8000 CAS
# loader), built by clang when configured with -DKADMI_FUZZ=ON (scripts/fuzz.sh
# does so, with the sanitizers, and runs it for a bounded time). In such a build
# CTest also replays each target's seed corpus.
if(KADMI_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  target_compile_options(kadmi_core PRIVATE -fsanitize=fuzzer-no-link)

  # A target from its source, with the test that replays its seeds.
  function(kadmi_fuzz_target name source corpus test)
    add_executable(${name} ${CMAKE_CURRENT_LIST_DIR}/${source})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE kadmi_test_support)
    add_test(NAME ${test} COMMAND ${name} -runs=0 ${CMAKE_CURRENT_LIST_DIR}/${corpus})
  endfunction()

  kadmi_fuzz_target(config_reader_fuzzer ConfigReaderFuzzer.cpp corpus ConfigReaderFuzzSeeds)
  kadmi_fuzz_target(wav_reader_fuzzer WavReaderFuzzer.cpp wav-corpus WavReaderFuzzSeeds)
  kadmi_fuzz_target(pk8000_cas_loader_fuzzer Pk8000CasLoaderFuzzer.cpp cas-corpus Pk8000CasLoaderFuzzSeeds)
endif()
