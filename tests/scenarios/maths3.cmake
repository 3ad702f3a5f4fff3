# The series, passing-order and market scenes played headless to their completion. Each script follows
# what seed 1 deals (written by maths3/make_scripts.py).
foreach(game series:zendra_maths3_1 balloons:zendra_maths3_2 hens:zendra_maths3_3 passing:zendra_maths3_4 market:zendra_maths3_5)
  string(REPLACE ":" ";" parts ${game})
  list(GET parts 0 name)
  list(GET parts 1 scene)
  add_test(NAME Scenario.Maths3.${name}
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/scenarios/play_scene.sh $<TARGET_FILE:zendra> ${scene}
                   ${CMAKE_SOURCE_DIR}/tests/scenarios/maths3/${name}.script 1)
  set_tests_properties(Scenario.Maths3.${name} PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" TIMEOUT 120)
endforeach()
