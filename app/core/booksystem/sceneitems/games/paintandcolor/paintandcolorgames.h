#pragma once
// Registers the colouring and tracing games of the "paintandcolor." modules with the item registry.
namespace zendra {

class ItemRegistry;

void registerPaintAndColorGames(ItemRegistry& registry);

}  // namespace zendra
