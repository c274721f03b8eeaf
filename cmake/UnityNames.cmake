# The unity-name check, the test "unity_names": scripts/check_unity_names.py reads the batch
# files CMake writes for every target built in unity batches and fails when two files of one
# target define the same file-local name, whichever batches they fall into today.
function(kelmora_check_unity_names)
  if(NOT CMAKE_UNITY_BUILD OR NOT KELMORA_TESTS)
    return()
  endif()
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  add_test(NAME unity_names
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/check_unity_names.py ${CMAKE_BINARY_DIR})
endfunction()
