# The pairs, remembered-positions and basket-throwing scenes played headless
# to their completion. Each script follows what seed 1 deals (the cards'
# places, the spots, the basket's heights); physics repeats exactly on the
# virtual clock.
foreach(game pairs:zendra_drag1_2 positions:zendra_drag1_3 basket:zendra_drag2_1)
  string(REPLACE ":" ";" parts ${game})
  list(GET parts 0 name)
  list(GET parts 1 scene)
  add_test(NAME Scenario.MemoryBasket.${name}
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/scenarios/play_scene.sh $<TARGET_FILE:zendra> ${scene}
                   ${CMAKE_SOURCE_DIR}/tests/scenarios/memorybasket/${name}.script 1)
  set_tests_properties(Scenario.MemoryBasket.${name} PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" TIMEOUT 120)
endforeach()
