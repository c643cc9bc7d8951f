# velmor_library(name): a static library of every .cpp in the current folder except the entry
# points main.cpp and run_main.cpp.
function(velmor_library name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/(run_)?main\\.cpp$")
  if(NOT sources)
    set(sources ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# velmor_test(subsystem): one GoogleTest program of every .cpp in tests/<subsystem>, with the
# layers above the reduction unit installed as velmor's main installs them.
function(velmor_test sub)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${sub} ${sources} ${PROJECT_SOURCE_DIR}/tests/support/install.cpp)
  target_link_libraries(test_${sub} PRIVATE velmor_all GTest::gtest GTest::gtest_main)
  target_include_directories(test_${sub} PRIVATE ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_definitions(test_${sub} PRIVATE
    VELMOR_BIN="$<TARGET_FILE:velmor>"
    VELMOR_RUN_BIN="$<TARGET_FILE:velmor-run>"
    VELMOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    VELMOR_BUILD_DIR="${PROJECT_BINARY_DIR}"
    CMAKE_COMMAND="${CMAKE_COMMAND}"
    CPACK_COMMAND="${CMAKE_CPACK_COMMAND}"
    VELMOR_TEST_TMP="${CMAKE_CURRENT_BINARY_DIR}/tmp_${sub}")
  add_dependencies(test_${sub} velmor velmor-run)
  gtest_discover_tests(test_${sub} DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} PROPERTIES TIMEOUT 300)
endfunction()
