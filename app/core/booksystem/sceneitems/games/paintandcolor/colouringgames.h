#pragma once
// Registers the games that colour after a reference, their minimum variant and free colouring.
namespace zendra {

class ItemRegistry;

void registerColouringGames(ItemRegistry& registry);

}  // namespace zendra
