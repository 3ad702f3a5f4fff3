#pragma once
// Registers the maze games of the "direction." modules with the item registry.
namespace zendra {

class ItemRegistry;

void registerDirectionGames(ItemRegistry& registry);

}  // namespace zendra
