/* The yardstick for start-up and memory: a bare SDL program that opens an
   OpenGL window (or SDL's offscreen one), clears it once, says so on stderr
   and stays for the given seconds. Built and run by measure.sh. */
#include <SDL.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
  int seconds = argc > 1 ? atoi(argv[1]) : 0;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1332, 960, SDL_WINDOW_OPENGL);
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
  SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED) : NULL;
  if (!r) return 1;
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  SDL_RenderPresent(r);
  fprintf(stderr, "first frame shown\n");
  for (Uint32 end = SDL_GetTicks() + (Uint32)seconds * 1000; SDL_GetTicks() < end;) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    SDL_Delay(30);
  }
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(w);
  SDL_Quit();
  return 0;
}
