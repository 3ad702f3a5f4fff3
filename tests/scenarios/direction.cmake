# The direction and time games played headless to their completion, each
# from a script written for the seed's boards: the tilt maze by tilt
# readings alone, the race by tapping the shortest path's object, the clock
# by turning its hand, the mirror dots by copying the left grid after choosing
# level 1 (tests/scenarios/direction/solve_*.py).
set(direction_dir ${CMAKE_SOURCE_DIR}/tests/scenarios/direction)
foreach(game IN ITEMS "TiltMaze;zendra_direction1_1;solve_tilt.py" "ShortestPathRace;zendra_direction1_2;solve_race.py"
                      "Clock;zendra_direction1_3;solve_clock.py" "MirrorDots;zendra_direction1_4;solve_mirror.py")
  list(GET game 0 name)
  list(GET game 1 scene)
  list(GET game 2 writer)
  add_test(NAME Scenario.${name}IsCompleted
           COMMAND bash ${direction_dir}/play_solved.sh ${writer} $<TARGET_FILE:zendra> ${scene} 1 3)
  set_tests_properties(Scenario.${name}IsCompleted PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" TIMEOUT 300)
endforeach()
