# tijdslimieten.cmake: more time for the whole-run tests that take longest, read by ctest after
# the tests are discovered: each takes some 50 s on a loaded machine, more with the sanitizers.
set_tests_properties(Hervat.AKilledSeriesResumedGivesTheSameBytes PROPERTIES TIMEOUT 300)
# Resumed and joined with each way of measuring, each against the series run through: some 30 s
# on a loaded machine, twice that and more with the sanitizers.
foreach(geval herschik overdracht herschikMetBeperkingen overdrachtMetBeperkingen)
  set_tests_properties(
    Reeks/Meetoptie.PartsJoinOnlyWithPartsMeasuredAlikeAndASeriesResumesOnlyAsItRan/${geval}
    PROPERTIES TIMEOUT 300)
endforeach()
