# The drag activities played headless to their completion: fill the gaps
# from a fixed script, the arrow mazes from scripts written for the seed's
# mazes (tests/scenarios/sortmaze/solve_maze.py).
set(sortmaze_dir ${CMAKE_SOURCE_DIR}/tests/scenarios/sortmaze)
add_test(NAME Scenario.FillTheGapsIsCompleted
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/scenarios/play_scene.sh $<TARGET_FILE:zendra> zendra_drag1_1
                 ${sortmaze_dir}/fillthegaps.script 1)
foreach(maze IN ITEMS "ColorMaze;zendra_drag3_1;outside" "WalledMaze;zendra_drag3_2;inside"
                      "MazeWithExample;zendra_drag3_3;outside")
  list(GET maze 0 name)
  list(GET maze 1 scene)
  list(GET maze 2 start)
  add_test(NAME Scenario.${name}IsCompleted
           COMMAND bash ${sortmaze_dir}/play_maze.sh $<TARGET_FILE:zendra> ${scene} 1 3 ${start})
endforeach()
set_tests_properties(Scenario.FillTheGapsIsCompleted Scenario.ColorMazeIsCompleted Scenario.WalledMazeIsCompleted
                     Scenario.MazeWithExampleIsCompleted PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" TIMEOUT 300)
