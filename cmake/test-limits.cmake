# The limits of the test cases that need more than the default (GH_TEST_TIMEOUT): read by ctest after each
# folder's lists of discovered cases (a test added by add_test sets its own TIMEOUT where it is added). Every
# name here must be a test's: the test_limits test fails naming any that is not.
#
# Seconds, the plain build's first, then the slow column's (the sanitizers, Wine): about three times the
# time each case took on two cores kept busy by two other loops, at -j2, beside the other work of the
# machine, so that a case that loops fails in minutes. A case that reaches its limit on a machine busier
# than that runs again alone with every limit four times larger (scripts/run-tests.sh) before it fails.
set(slow @GH_TEST_SLOW@)
# Defined once; the check of the names defines its own, which collects them.
if(NOT COMMAND gh_test_limit)
  function(gh_test_limit plain slow_build)
    if(slow)
      set(plain ${slow_build})
    endif()
    # Never below the default.
    if(plain LESS @GH_TEST_TIMEOUT@)
      set(plain @GH_TEST_TIMEOUT@)
    endif()
    foreach(test IN LISTS ARGN)
      set_tests_properties(${test} PROPERTIES TIMEOUT ${plain})
    endforeach()
  endfunction()
endif()

gh_test_limit(60 2400 Computer.MatchesThePlainTranscriptionOverSelfPlay)
gh_test_limit(120 1500 StateFaults.KilledWhileSavingTheDocumentAlwaysLoadsAsTheOldOrTheNew)
gh_test_limit(45 750 DialogFlow.EveryConfirmationYesNoEnterAndEsc)
gh_test_limit(45 450 ScrollTextTest.LayoutStopsAtItsMemoryBudget)
gh_test_limit(150 400 GameSoak.DemonstrationGamesOverEveryKindAndLevel)
gh_test_limit(45 360 RedrawTest.DirtyRedrawEqualsFullRedrawUnderRandomChanges)
gh_test_limit(45 300 Text.GlyphsDroppedPastTheBudgetComeBackTheSame)
gh_test_limit(45 180 ClipFileTest.DecodedPixelsOfOneFileAreBudgeted)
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
              JpegLoad.EveryEncoderModeLoadsAtItsDefaults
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
