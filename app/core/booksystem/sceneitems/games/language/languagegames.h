#pragma once
// Registers the word games of the "language." modules with the item registry.
namespace zendra {

class ItemRegistry;

void registerLanguageGames(ItemRegistry& registry);

}  // namespace zendra
