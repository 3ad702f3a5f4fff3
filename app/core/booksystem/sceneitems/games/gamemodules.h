#pragma once
// Every game of the app, registered under its `@gamemodule`: each family of
// games below this folder registers its own.
namespace zendra {

class ItemRegistry;

void registerGameModules(ItemRegistry& registry);

}  // namespace zendra
