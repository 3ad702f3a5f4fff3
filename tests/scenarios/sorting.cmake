# The sorting, perception and building games played headless to their
# completion, each from a script written for the seed's rounds
# (tests/scenarios/sorting/solve_sorting.py).
set(sorting_dir ${CMAKE_SOURCE_DIR}/tests/scenarios/sorting)
foreach(game IN ITEMS "WoodPuzzle;zendra_sort1_1;3;woodpuzzle" "TidyUp;zendra_sort1_2;3;tidyup"
                      "PictureStrips;zendra_sort1_3;2;strips" "GradedSizes;zendra_sort1_4;3;sizes"
                      "OddOneOut;zendra_sort1_5;3;oddone" "ColourBoard;zendra_sort1_6;2;colourboard"
                      "WoodConstruction;zendra_sort1_7;2;construction")
  list(GET game 0 name)
  list(GET game 1 scene)
  list(GET game 2 rounds)
  list(GET game 3 kind)
  add_test(NAME Scenario.${name}IsCompleted
           COMMAND bash ${sorting_dir}/play_sorting.sh $<TARGET_FILE:zendra> ${scene} 1 ${rounds} ${kind})
  set_tests_properties(Scenario.${name}IsCompleted PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" TIMEOUT 300)
endforeach()
