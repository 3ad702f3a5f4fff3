# The air hockey, slicing and whack-a-mole scenes played headless to their
# completion. Each script follows what seed 1 deals (the serves, the pieces,
# the moles' holes and times); physics repeats exactly on the virtual clock.
# tests/scenarios/arcade/make_scripts.py writes them.
foreach(game hockey:zendra_arcade1_1 slice:zendra_arcade1_2 moles:zendra_arcade1_3)
  string(REPLACE ":" ";" parts ${game})
  list(GET parts 0 name)
  list(GET parts 1 scene)
  add_test(NAME Scenario.Arcade.${name}
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/scenarios/play_scene.sh $<TARGET_FILE:zendra> ${scene}
                   ${CMAKE_SOURCE_DIR}/tests/scenarios/arcade/${name}.script 1)
  set_tests_properties(Scenario.Arcade.${name} PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" TIMEOUT 120)
endforeach()
