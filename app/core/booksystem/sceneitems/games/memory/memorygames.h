#pragma once
// Registers the memory games of the "memory." modules with the item registry.
namespace zendra {

class ItemRegistry;

void registerMemoryGames(ItemRegistry& registry);

}  // namespace zendra
