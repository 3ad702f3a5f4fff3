#pragma once
// Registers the maths games of the "maths." modules with the item registry.
namespace zendra {

class ItemRegistry;

void registerMathsGames(ItemRegistry& registry);

}  // namespace zendra
