#pragma once
// Builds a game of class Game from its element with the book's resources,
// puts it on the stage where its area covers the design space, listens to
// its events and starts it.
#include <memory>
#include <string>

#include "app/games/gametestsupport.h"

namespace zendra::testing {

template <class Game>
std::shared_ptr<Game> startOnStage(GameWorld& world, const std::string& xml) {
  auto game = std::make_shared<Game>();
  world.element = parseElement(xml);
  engine::GroupPtr group = game->build("game", world.element, "books/zendra/", engine::BaseFolder::Resource, nullptr);
  group->x = 666;
  group->y = 480;
  world.engine().stage().insert(group);
  world.listen(*group);
  game->startGame();
  return game;
}

}  // namespace zendra::testing
