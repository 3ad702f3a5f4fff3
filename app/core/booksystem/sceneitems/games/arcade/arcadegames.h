#pragma once
// Registers the arcade games of the "arcade." modules with the item registry.
namespace zendra {

class ItemRegistry;

void registerArcadeGames(ItemRegistry& registry);

}  // namespace zendra
