# Whole runs of the zendra binary, driven by scripts.
add_test(NAME Scenario.SameScriptGivesTheSameTreeTwice
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/scenarios/same_tree_twice.sh $<TARGET_FILE:zendra>
                 ${CMAKE_SOURCE_DIR}/tests/scenarios/demo_taps.script)
add_test(NAME Scenario.UnreadableScriptLineExitsWithTwo
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/scenarios/bad_script.sh $<TARGET_FILE:zendra>)
set_tests_properties(Scenario.SameScriptGivesTheSameTreeTwice Scenario.UnreadableScriptLineExitsWithTwo
                     PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" TIMEOUT 120)
