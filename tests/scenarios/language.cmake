# The language chooser from the main menu, headless from start-up: Russian
# chosen in a first run, then, in a second run that starts in Russian from
# the stored options, English again. Screenshots of the menu and the
# chooser in each language stay in the build folder (language-out/).
add_test(NAME Scenario.LanguageToRussianAndBack
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/scenarios/language/language.sh $<TARGET_FILE:zendra>
                 ${CMAKE_SOURCE_DIR}/tests/scenarios/language ${CMAKE_BINARY_DIR}/language-out)
set_tests_properties(Scenario.LanguageToRussianAndBack PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" TIMEOUT 180)
