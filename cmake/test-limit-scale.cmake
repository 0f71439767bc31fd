# Read by ctest after every folder's tests (the build's test-limits.cmake, written by cmake/test-limits.cmake,
# sets the lists first): every test's limit, each times GH_TEST_LIMIT_SCALE when that is a whole number
# (scripts/run-tests.sh sets it for the second run, alone, of the cases that reached their limit).
#   GH_TEST_DEFAULT_LIMIT   the limit of each discovered case of the programs in GH_TEST_PROGRAMS
#   GH_TEST_LIMIT_NAMES     tests with their own limit, in GH_TEST_LIMIT_SECONDS (the same order)
set(gh_scale 1)
if("$ENV{GH_TEST_LIMIT_SCALE}" MATCHES "^[1-9][0-9]*$")
  set(gh_scale "$ENV{GH_TEST_LIMIT_SCALE}")
endif()
# A discovery lists its cases in <program>_TESTS, which stays set for the folders ctest reads after it.
math(EXPR gh_limit "${GH_TEST_DEFAULT_LIMIT} * ${gh_scale}")
foreach(gh_program IN LISTS GH_TEST_PROGRAMS)
  if(${gh_program}_TESTS)
    set_tests_properties(${${gh_program}_TESTS} PROPERTIES TIMEOUT ${gh_limit})
  endif()
endforeach()
foreach(gh_name gh_seconds IN ZIP_LISTS GH_TEST_LIMIT_NAMES GH_TEST_LIMIT_SECONDS)
  math(EXPR gh_limit "${gh_seconds} * ${gh_scale}")
  set_tests_properties("${gh_name}" PROPERTIES TIMEOUT ${gh_limit})
endforeach()
