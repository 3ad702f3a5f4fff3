/*
 * Builds the team and its tap listeners on top of the common game setup, leaving the game closed
 * to play.
 */
#include "app/core/booksystem/sceneitems/games/memory/passinggame.h"

namespace zendra {

engine::GroupPtr PassingGame::build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                                    engine::BaseFolder basePath, SceneItem* parentItem) {
  engine::GroupPtr group = beforeBuild(id, itemXML, resourcePath, basePath, parentItem);
  pGameFinished = true;
  if (!itemXML) return group;
  pTeam.build(*itemXML, *pGameGroup, pResourcePath, pBasePath, tag_);
  // Listeners go on the characters that exist now, so the team is built first.
  pTeam.listenToTaps([this](int number) { return onPlayerTap(number); }, watch());
  return group;
}

}  // namespace zendra
