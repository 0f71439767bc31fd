# Read by ctest before any folder's tests. With GH_TEST_LIMIT_SCALE set to a whole number, every test's
# TIMEOUT counts that many times: scripts/run-tests.sh sets it for the second run, alone, of the cases that
# reached their limit among the others. Every limit reaches ctest through set_tests_properties (the discovered
# cases', cmake/test-limits.cmake's and add_test's), so the command is wrapped once, each argument passed on
# as it came.
get_property(gh_scaled GLOBAL PROPERTY GH_TEST_LIMIT_SCALED)
if(NOT gh_scaled AND "$ENV{GH_TEST_LIMIT_SCALE}" MATCHES "^[1-9][0-9]*$")
  set_property(GLOBAL PROPERTY GH_TEST_LIMIT_SCALED 1)
  function(set_tests_properties)
    set(call "_set_tests_properties(")
    set(props OFF)
    set(previous "")
    math(EXPR last "${ARGC} - 1")
    foreach(i RANGE ${last})
      set(arg "${ARGV${i}}")
      if(props AND previous STREQUAL "TIMEOUT" AND arg MATCHES "^[0-9]+(\\.[0-9]*)?$")
        string(REGEX REPLACE "\\..*" "" arg "${arg}")
        math(EXPR arg "${arg} * $ENV{GH_TEST_LIMIT_SCALE}")
      endif()
      if(arg STREQUAL "PROPERTIES")
        set(props ON)
      endif()
      set(previous "${arg}")
      string(APPEND call " [=====[${arg}]=====]")
    endforeach()
    cmake_language(EVAL CODE "${call})")
  endfunction()
endif()
