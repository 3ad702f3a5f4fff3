#pragma once
// Registers the listen-and-colour games and tracing.
namespace zendra {

class ItemRegistry;

void registerListenAndTraceGames(ItemRegistry& registry);

}  // namespace zendra
