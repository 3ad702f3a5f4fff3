#pragma once
// "core.booksystem.sceneitems.games.memory.passinggame": what the ball-pass
// games start from. build() builds the team of the game element and hands
// every tap on a character to onPlayerTap; the game takes no tap until an
// iteration opens it (pGameFinished stays true until then).
#include <string>

#include "app/core/booksystem/sceneitems/games/gameabstract.h"
#include "app/core/booksystem/sceneitems/games/memory/passingteam.h"

namespace zendra {

class PassingGame : public GameAbstract {
 public:
  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;
  // A tap on the character numbered from 1.
  virtual bool onPlayerTap(int character) = 0;

  PassingTeam pTeam;

 protected:
  // tag: the game's name in logged errors.
  explicit PassingGame(const char* tag) : tag_(tag) {}
  // The characters' names and the game's spoken lines.
  std::string speechFolder() const { return pResourcePath + "speech/"; }
  const char* tag() const { return tag_; }

 private:
  const char* tag_;
};

}  // namespace zendra
