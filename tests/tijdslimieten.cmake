# tijdslimieten.cmake: more time for the whole-run tests that take longest, read by ctest after
# the tests are discovered: each takes some 50 s on a loaded machine, more with the sanitizers.
set_tests_properties(Hervat.AKilledSeriesResumedGivesTheSameBytes PROPERTIES TIMEOUT 300)
