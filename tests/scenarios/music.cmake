# The music and memory scenes played headless to their completion. Each
# script follows what seed 1 deals (written by music/make_scripts.py); the
# sound-sequence and piano runs also check the notes that sounded, in
# order, against their .notes lists.
foreach(game passes:zendra_music1_1 shop:zendra_music1_3 listen:zendra_music1_5 body:zendra_music1_6)
  string(REPLACE ":" ";" parts ${game})
  list(GET parts 0 name)
  list(GET parts 1 scene)
  add_test(NAME Scenario.Music.${name}
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/scenarios/play_scene.sh $<TARGET_FILE:zendra> ${scene}
                   ${CMAKE_SOURCE_DIR}/tests/scenarios/music/${name}.script 1)
  set_tests_properties(Scenario.Music.${name} PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" TIMEOUT 120)
endforeach()
foreach(game simon:zendra_music1_2 piano:zendra_music1_4)
  string(REPLACE ":" ";" parts ${game})
  list(GET parts 0 name)
  list(GET parts 1 scene)
  add_test(NAME Scenario.Music.${name}
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/scenarios/music/hear.sh $<TARGET_FILE:zendra> ${scene}
                   ${CMAKE_SOURCE_DIR}/tests/scenarios/music/${name}.script
                   ${CMAKE_SOURCE_DIR}/tests/scenarios/music/${name}.notes 1)
  set_tests_properties(Scenario.Music.${name} PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" TIMEOUT 120)
endforeach()
