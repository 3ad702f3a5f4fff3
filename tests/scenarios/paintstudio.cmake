# The paint studio headless from start-up: opened by the main menu's easel,
# painted, filled, a sticker placed and the drawing saved; the saved picture
# must match the canvas. The screenshots stay in paintstudio-out/.
add_test(NAME Scenario.PaintStudio
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/scenarios/paintstudio/paintstudio.sh $<TARGET_FILE:zendra>
                 ${CMAKE_SOURCE_DIR}/tests/scenarios/paintstudio/paintstudio.script
                 ${CMAKE_BINARY_DIR}/paintstudio-out)
set_tests_properties(Scenario.PaintStudio PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" TIMEOUT 240)
