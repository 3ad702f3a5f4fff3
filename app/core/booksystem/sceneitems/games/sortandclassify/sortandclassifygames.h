#pragma once
// Registers the sorting games of the "sortandclassify." modules with the item registry.
namespace zendra {

class ItemRegistry;

void registerSortAndClassifyGames(ItemRegistry& registry);

}  // namespace zendra
