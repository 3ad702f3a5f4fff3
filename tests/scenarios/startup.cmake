# Start-up of the zendra binary to the title splash, headless.
add_test(NAME Scenario.StartupReachesTheTitleSplash
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/scenarios/startup.sh $<TARGET_FILE:zendra>
                 ${CMAKE_SOURCE_DIR}/tests/scenarios/startup.script)
set_tests_properties(Scenario.StartupReachesTheTitleSplash PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" TIMEOUT 120)
