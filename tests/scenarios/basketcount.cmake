# The basketball-counting scene played headless to its completion with seed
# 1: the script throws each ball its target number of times (the targets
# and the throws that score follow from the seed; physics repeats exactly on
# the virtual clock) and presses the check button after each round.
add_test(NAME Scenario.BasketCount.basketcount
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/scenarios/play_scene.sh $<TARGET_FILE:zendra> zendra_maths4_5
                 ${CMAKE_SOURCE_DIR}/tests/scenarios/basketcount/basketcount.script 1)
set_tests_properties(Scenario.BasketCount.basketcount PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" TIMEOUT 120)
