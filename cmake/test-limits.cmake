# Every test's time limit, and the one way to add a test with it. Included by the top CMakeLists.txt.
#
#   gh_add_test(NAME LIMIT PLAIN [SLOW] COMMAND CMD... [PROPERTIES PROP VALUE...])
#       add_test with its limit: PLAIN seconds in a plain build, SLOW (PLAIN when not given) in the slow
#       builds (the sanitizers, Wine); PROPERTIES as set_tests_properties takes them (LABELS, ENVIRONMENT,
#       RUN_SERIAL), never TIMEOUT. A native command that is not a target runs under tests/case_tmp.sh (a
#       temp folder of its own); a target's command runs under it as its emulator (gh_test_program).
#   gh_add_gtest(...) in the top CMakeLists.txt, or gh_discover_tests(TARGET [LABELS...]) for a gtest program
#       built otherwise: each discovered case takes GH_TEST_TIMEOUT, or its row in the table at the end.
#   gh_test_limit(PLAIN SLOW CASE...): a discovered case that needs more than GH_TEST_TIMEOUT (the table).
#
# Seconds: about three times what the test took on two cores kept busy by two other loops, at -j2, beside the
# other work of the machine, so that a test that loops fails in minutes; never below GH_TEST_TIMEOUT. A test
# that reaches its limit on a machine busier than that runs again alone with every limit four times larger
# (scripts/run-tests.sh sets GH_TEST_LIMIT_SCALE=4, cmake/test-limit-scale.cmake applies it). The test_limits
# test fails naming a test whose limit does not come from here, or a table row naming no test.

# The slow column and the limit of a test that names none.
unset(GH_TEST_TIMEOUT CACHE)
if(CMAKE_CROSSCOMPILING)
  set(GH_TEST_SLOW ON)
  set(GH_TEST_TIMEOUT 90)
elseif(GH_SANITIZE OR GH_SANITIZE_THREAD)
  set(GH_TEST_SLOW ON)
  set(GH_TEST_TIMEOUT 30)
else()
  set(GH_TEST_SLOW OFF)
  set(GH_TEST_TIMEOUT 15)
endif()
# What each native test runs under: a temp folder of its own, removed after the test however it ended (the
# Windows builds' tests keep theirs in the Wine prefix).
if(CMAKE_CROSSCOMPILING)
  set(GH_TEST_CASE "")
else()
  set(GH_TEST_CASE ${PROJECT_SOURCE_DIR}/tests/case_tmp.sh)
endif()
set_property(GLOBAL PROPERTY GH_TEST_LIMIT_NAMES "")
set_property(GLOBAL PROPERTY GH_TEST_LIMIT_SECONDS "")
set_property(GLOBAL PROPERTY GH_TEST_PROGRAMS "")

# gh_test_program(target): a gtest program's cases are listed and run under GH_TEST_CASE.
function(gh_test_program target)
  if(GH_TEST_CASE)
    set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR ${GH_TEST_CASE})
  endif()
endfunction()

# The limit of the build's column, never below the default, into `out`.
function(gh_test_seconds out plain slow_build)
  if(GH_TEST_SLOW)
    set(plain ${slow_build})
  endif()
  if(plain LESS GH_TEST_TIMEOUT)
    set(plain ${GH_TEST_TIMEOUT})
  endif()
  set(${out} ${plain} PARENT_SCOPE)
endfunction()

function(gh_test_limit plain slow_build)
  gh_test_seconds(seconds ${plain} ${slow_build})
  foreach(test IN LISTS ARGN)
    set_property(GLOBAL APPEND PROPERTY GH_TEST_LIMIT_NAMES "${test}")
    set_property(GLOBAL APPEND PROPERTY GH_TEST_LIMIT_SECONDS ${seconds})
  endforeach()
endfunction()

function(gh_add_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LIMIT;COMMAND;PROPERTIES")
  list(LENGTH arg_LIMIT count)
  if(NOT count EQUAL 1 AND NOT count EQUAL 2 OR NOT arg_COMMAND OR arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "gh_add_test(${name} LIMIT PLAIN [SLOW] COMMAND ... [PROPERTIES ...]): ${ARGN}")
  endif()
  list(GET arg_LIMIT 0 plain)
  list(GET arg_LIMIT -1 slow_build)
  list(GET arg_COMMAND 0 program)
  set(command ${arg_COMMAND})
  if(NOT TARGET ${program})
    set(command ${GH_TEST_CASE} ${command})
  endif()
  add_test(NAME ${name} COMMAND ${command})
  gh_test_limit(${plain} ${slow_build} ${name})
  # Also here, unscaled, for a ctest run in a subfolder of the build (which reads no limits of the last).
  gh_test_seconds(seconds ${plain} ${slow_build})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${seconds} ${arg_PROPERTIES})
endfunction()

# A case is named by its name alone: without NO_PRETTY_VALUES a parameterised case's name would carry its
# printed parameter, for a struct its bytes, addresses among them.
function(gh_discover_tests target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LABELS")
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES LABELS "${arg_LABELS}"
                       TIMEOUT ${GH_TEST_TIMEOUT})
  set_property(GLOBAL APPEND PROPERTY GH_TEST_PROGRAMS ${target})
endfunction()

# Called once every test is added (cmake/CMakeLists.txt, the last folder ctest reads): what ctest reads
# there to give every test its limit, and the build's default for a test added otherwise.
function(gh_write_test_limits)
  get_property(names GLOBAL PROPERTY GH_TEST_LIMIT_NAMES)
  get_property(seconds GLOBAL PROPERTY GH_TEST_LIMIT_SECONDS)
  get_property(programs GLOBAL PROPERTY GH_TEST_PROGRAMS)
  set(text "set(GH_TEST_DEFAULT_LIMIT ${GH_TEST_TIMEOUT})\nset(GH_TEST_PROGRAMS ${programs})\n")
  string(APPEND text "set(GH_TEST_LIMIT_SECONDS ${seconds})\nset(GH_TEST_LIMIT_NAMES")
  set(listing "")
  foreach(name second IN ZIP_LISTS names seconds)
    string(APPEND text "\n  [==[${name}]==]")
    string(APPEND listing "${name}\t${second}\n")
  endforeach()
  string(APPEND text ")\ninclude([==[${PROJECT_SOURCE_DIR}/cmake/test-limit-scale.cmake]==])\n")
  file(WRITE ${CMAKE_BINARY_DIR}/test-limits.cmake "${text}")
  # For the check: every name given a limit, with it.
  file(WRITE ${CMAKE_BINARY_DIR}/test-limits.txt "${listing}")
  file(WRITE ${CMAKE_BINARY_DIR}/DartConfiguration.tcl "TimeOut: ${GH_TEST_TIMEOUT}\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${CMAKE_BINARY_DIR}/test-limits.cmake)
endfunction()

# The discovered cases that need more than the default.
gh_test_limit(60 2400 Computer.MatchesThePlainTranscriptionOverSelfPlay)
gh_test_limit(120 1500 StateFaults.KilledWhileSavingTheDocumentAlwaysLoadsAsTheOldOrTheNew)
gh_test_limit(45 750 DialogFlow.EveryConfirmationYesNoEnterAndEsc)
gh_test_limit(45 450 ScrollTextTest.LayoutStopsAtItsMemoryBudget)
gh_test_limit(150 400 GameSoak.DemonstrationGamesOverEveryKindAndLevel)
gh_test_limit(45 360 RedrawTest.DirtyRedrawEqualsFullRedrawUnderRandomChanges)
gh_test_limit(45 300 Text.GlyphsDroppedPastTheBudgetComeBackTheSame)
gh_test_limit(45 180 ClipFileTest.DecodedPixelsOfOneFileAreBudgeted)
gh_test_limit(30 90 JpegLoad.EveryEncoderModeLoadsAtItsDefaults)
gh_test_limit(30 150 FluidSequencerTest.TheGamesSongsPlayToTheirEndOnAMachineEightTimesSlower)
gh_test_limit(15 150 GameProperty.ComputerGamesEndAndKeepTheInvariants GameProperty.EveryDealLeavesAMoveToPlay)
gh_test_limit(15 120
              DialogFlow.AGameToItsEndRecordsATypedAndPastedNameAndTheTableShowsIt
              DialogFlow.AScoreBelowAFullTableAsksNoNameAndRecordsNothing
              FileViewTest.TextsPastTheBudgetShowInvalidFile
              GameFlow.AutosaveBringsTheSameBoardBack)
gh_test_limit(15 90
              Computer.MatchesAPlainTranscriptionOnRandomBoards
              DialogFixture.IntroClosesAfterMoreThan7000MsOrAClick
              DialogFlow.HelpScrollsToItsLastLineAndBack
              DialogFlow.NamesWithMarkupShowLiterallyAndOpenNoFile
              DialogFlow.SubmitSendsTheBestRecordAsDigitsThatDecodeBack
              Faults/GameUnderFaults.SavesFailTheGameGoesOnTheLastDocumentComesBack/FullDisk
              Faults/GameUnderFaults.SavesFailTheGameGoesOnTheLastDocumentComesBack/ReadOnlyFolder
              GameFlow.AGamePlayedToItsEndAgainstTheComputer
              GameFlow.AKeyEndsTheDemonstrationAndThePlayersBoardComesBack
              GameFlow.AnUnusableSectionIsToldOnceAndLeavesNoDeadBoard
              GameFlow.APictureRefusedForTheBudgetStopsTheStartNamingTheFileThatHoldsTheMost
              GameFlow.AStartWithoutTheConfigurationWritesNothing
              GameFlow.CellPicturesCostingMoreWorkThanTheirBytesAreRefusedAndTheGameStarts
              GameFlow.FirstStartWritesTheDefaults
              HeldBoardClipsTest.NoScriptFrameOrLifetimeEndsAClipTheBoardHolds
              StateFaults.TempFilesOfKilledSavesAreClearedAtTheNextStart
              StateFaults.TwoCopiesSavingAtOnceNeverPublishAHalfFile)
gh_test_limit(15 60
              AssetgenClips.CellsFlipInEightFramesAndMeet
              AssetgenFiles.TheListMatchesTheBuildStep
              Computer.MatchesThePlainTranscriptionOnConstructedHardPositions
              ConfigParse.StoredBytesAreBudgeted
              DialogFixture.GameOverNameTypedOverTheOfferedName
              DialogFixture.Top10FillersClearAndSubmit
              DialogFlow.GameKindAndPlayersChosenThroughTheirDialogs
              DialogFlow.OptionsChangedThenCancelledRestoreTheLiveChanges
              DialogFlow.OptionsConfirmedAreStoredAndTheNextBoardHasTheNewLevel
              DialogFlow.TheIntroClosesByTimeAndByAClick
              FifoReaders.EveryReaderTakesAFifoForAMissingFile
              GameFlow.ASaveThroughALinkIntoAMissingFolderIsToldOnce
              GameFlow.TheStateTypesSaveAndLoadCarryTheBoard
              GameStateTest.LoadMatrix
              PictureFileTest.PicturesOfOneTextShareABudget
              RecordedSoundTest.WholeComputerGamesOfEveryKindMirrorTheModelAndSoundEachMove
              ScrollTextTest.LayoutEndsAndEveryLineHoldsAWord)
