# The fuzz targets (the configuration reader, the tape player, the Vector's loader), built by clang when configured with
# -DKADMI_FUZZ=ON (scripts/fuzz.sh does so, with the sanitizers, and runs it
# for a bounded time). In such a build CTest also replays the seed corpus.
if(KADMI_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  target_compile_options(kadmi_core PRIVATE -fsanitize=fuzzer-no-link)
  add_executable(config_reader_fuzzer ${CMAKE_CURRENT_LIST_DIR}/ConfigReaderFuzzer.cpp)
  target_compile_options(config_reader_fuzzer PRIVATE -fsanitize=fuzzer)
  target_link_options(config_reader_fuzzer PRIVATE -fsanitize=fuzzer)
  target_link_libraries(config_reader_fuzzer PRIVATE kadmi_test_support)
  add_test(NAME ConfigReaderFuzzSeeds
    COMMAND config_reader_fuzzer -runs=0 ${CMAKE_CURRENT_LIST_DIR}/corpus)

  add_executable(wav_reader_fuzzer ${CMAKE_CURRENT_LIST_DIR}/WavReaderFuzzer.cpp)
  target_compile_options(wav_reader_fuzzer PRIVATE -fsanitize=fuzzer)
  target_link_options(wav_reader_fuzzer PRIVATE -fsanitize=fuzzer)
  target_link_libraries(wav_reader_fuzzer PRIVATE kadmi_test_support)
  add_test(NAME WavReaderFuzzSeeds
    COMMAND wav_reader_fuzzer -runs=0 ${CMAKE_CURRENT_LIST_DIR}/wav-corpus)

  add_executable(vector_file_loader_fuzzer ${CMAKE_CURRENT_LIST_DIR}/VectorFileLoaderFuzzer.cpp)
  target_compile_options(vector_file_loader_fuzzer PRIVATE -fsanitize=fuzzer)
  target_link_options(vector_file_loader_fuzzer PRIVATE -fsanitize=fuzzer)
  target_link_libraries(vector_file_loader_fuzzer PRIVATE kadmi_test_support)
  add_test(NAME VectorFileLoaderFuzzSeeds
    COMMAND vector_file_loader_fuzzer -runs=0 ${CMAKE_CURRENT_LIST_DIR}/vector-corpus)
endif()
