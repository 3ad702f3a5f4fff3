# The counting, balance and domino games played headless to their
# completion, each with a fixed seed. The counting and domino scripts try
# the choices in turn, so any deal is won; the balance scene fixes its counts.
foreach(game IN ITEMS "countitems;zendra_maths4_1;3" "countitemsanddragnumber;zendra_maths4_2;5"
                      "scalebalance;zendra_maths4_3;2" "domino;zendra_maths4_4;4")
  list(GET game 0 name)
  list(GET game 1 scene)
  list(GET game 2 seed)
  add_test(NAME Scenario.Maths4.${name}
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/scenarios/play_scene.sh $<TARGET_FILE:zendra> ${scene}
                   ${CMAKE_SOURCE_DIR}/tests/scenarios/maths4/${name}.script ${seed})
  set_tests_properties(Scenario.Maths4.${name} PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" TIMEOUT 180)
endforeach()
