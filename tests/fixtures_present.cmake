# Run as a test before every other: fails, naming the folder, when the shared test fixtures are
# not where the build looks for them.   cmake -DFIXTURES_DIR=<folder> -P fixtures_present.cmake
if(NOT IS_DIRECTORY "${FIXTURES_DIR}")
  message(FATAL_ERROR "The test fixtures are not at ${FIXTURES_DIR}: the tests read them from "
    "shared/fixtures beside the checkout (../shared/fixtures). Put shared/ there, or configure "
    "with -DTANDREL_FIXTURES_DIR=<folder>.")
endif()
