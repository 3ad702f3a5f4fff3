#pragma once
// "maths.dragnumberofobjects": a number is shown and spoken, and the child
// drags that many copies of an object from its source into the target and
// presses the check button. Each copy that lands takes the first free slot;
// the count in the slots is spoken after every release. The target is a
// circle here; the boat and the train (their own modules, reporting this
// module id) change what counts as inside and what the board shows.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/core/booksystem/sceneitems/games/gameabstract.h"
#include "app/core/booksystem/sceneitems/games/sortandclassify/sortingsupport.h"
#include "app/core/booksystem/sceneitems/simpletext.h"
#include "app/core/libs/displayextensions.h"
#include "engine/anim/transitions.h"

namespace zendra::maths {

class DragNumberOfObjects : public GameAbstract {
 public:
  static inline const std::string kGameModule = "maths.dragnumberofobjects";
  static constexpr double kSlideMs = 200;
  static constexpr double kRetryDelayMs = 300;
  static constexpr double kPulseScale = 1.2;
  static constexpr int kPulseRepeats = 10000;

  struct Copy {
    ObjectFromXML built;
    engine::Point home;
    std::optional<std::size_t> pPosition;  // 0-based slot while it lies in one
    sorting::FingerDrag drag;
  };
  using CopyPtr = std::shared_ptr<Copy>;

  struct Slot {
    engine::Point at;
    bool pEmpty = true;
    CopyPtr pObject;
  };

  struct Target {
    engine::Point at;
    double radius = 0;
  };

  DragNumberOfObjects();

  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;
  void nextIteration() override;
  void checkResult() override;
  void destroy() override;

  bool onCreateObject(const engine::TouchEvent& event);
  bool onObjectTouch(const CopyPtr& copy, const engine::TouchEvent& event);
  void onFinishSpeech(const nlohmann::json& event);
  // The first free slot in list order.
  std::optional<std::size_t> findFreePosition() const;
  std::size_t copiesInSlots() const;
  // Whether a copy whose centre is at the point lies in the target.
  virtual bool insideTarget(engine::Point centre) const;
  // The round's number, from the shuffle of 1..@max.
  int roundNumber() const { return pNumber; }
  // Where the source stands, the home of every copy.
  engine::Point sourcePosition() const;

  Target pSolutionPosition;
  std::vector<Slot> pFinalPositions;
  std::shared_ptr<SimpleText> pResultText;
  ObjectFromXML pObject;
  std::vector<int> pSolutions;
  std::size_t pIndex = 0;
  // The @max the shuffle was made for.
  int pSolutionsMax = 0;
  int pNumber = 0;
  std::vector<CopyPtr> pCopies;
  std::optional<engine::ListenerId> pSoundManagerCallback;
  engine::TransitionId pCheckPulse = 0;

 protected:
  // The board above the slots: the number text and the source object.
  virtual void buildBoard();
  // A copy landed in a slot.
  virtual void onLanded(Copy&) {}
  // A copy that flew home was removed.
  virtual void onCopyRemoved() {}
  virtual void speakRoundNumber();
  virtual engine::Point hintFrom() const;
  virtual engine::Point hintTo() const;
  // The check found the right count.
  virtual void onRightCheck();
  void speakNumber(int n, bool interrupt);
  void destroyItem(const CopyPtr& copy);
  void buildResultText();
  void buildSource(double yShift);

 private:
  void clearSlots();
  void removeHint();
  void dropCopy(const CopyPtr& copy);
  void showCheckHint();
};

}  // namespace zendra::maths
