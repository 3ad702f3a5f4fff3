#pragma once
// Registers the sorting games ("sortandclassify." modules) and the odd-one-out,
// colour-board ("perception.") and construction ("toys.") games the sorting
// rooms play, with the item registry.
namespace zendra {

class ItemRegistry;

void registerSortAndClassifyGames(ItemRegistry& registry);

}  // namespace zendra
