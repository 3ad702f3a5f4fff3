/*
 * Deals a list of goods and quantities, hides it after a while and compares it with what was
 * dragged into the basket. A good is known by its place from 1, and build() fills the shelf and
 * the counters in the order of the object elements, so good n sits at index n - 1 in each of them.
 * Each round draws the solution, clears the counters and shows the list; the end of its fade opens
 * the board. A press on the shelf makes a copy that follows the finger until drop() sends it to
 * the basket or back. The two flags for a list on show and a finished round gate both dragging and
 * checking.
 */
#include "app/core/booksystem/sceneitems/games/memory/shoplist.h"

#include <algorithm>
#include <cmath>

#include "app/core/booksystem/libs/globalfunctions.h"
#include "app/core/booksystem/sceneitems/games/memory/gamemotions.h"
#include "app/core/booksystem/soundmanager.h"
#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "app/core/libs/tablehelper.h"
#include "app/core/libs/widgets/elasticpress.h"
#include "engine/core/log.h"
#include "engine/display/shapes.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

constexpr const char* kTag = "SHOP LIST";
// Upper bound of a drawn quantity, applied before the cast to an integer, so a huge attribute
// cannot overflow it.
constexpr double kMaxQuantity = 99;

double numberAttr(const XmlNode& node, const char* name, double fallback = 0) {
  return toNumber(node.attr(name)).value_or(fallback);
}

}  // namespace

engine::GroupPtr ShopList::build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                                 engine::BaseFolder basePath, SceneItem* parentItem) {
  engine::GroupPtr group = beforeBuild(id, itemXML, resourcePath, basePath, parentItem);
  if (!itemXML) return group;
  if (XmlNodePtr objects = itemXML->child("objects")) pXMLObjects = objects->childList("object");
  if (pXMLObjects.empty()) engine::log::error(kTag, "the game \"" + id + "\" has no goods");
  XmlNodePtr notebook = itemXML->child("notebook");
  // Read before the goods are built, because makeNumber() takes the font and colour from here. The
  // size serves the numbers on the list; the counters have a fixed size of their own.
  if (XmlNodePtr number = notebook ? notebook->child("objectnumber") : nullptr) {
    digits_.font = number->attr("font", "");
    digits_.size = numberAttr(*number, "fontsize", digits_.size);
    if (number->hasAttr("color")) digits_.color = hex2rgb(number->attr("color", ""));
  }
  // Must be known before makeMark() runs, since both marks are placed on this point.
  if (XmlNodePtr basket = itemXML->child("basket")) pBasket = {numberAttr(*basket, "left"), numberAttr(*basket, "top")};
  if (!pCheckButton) engine::log::error(kTag, "the game \"" + id + "\" has no check button: no round can end");

  for (std::size_t i = 0; i < pXMLObjects.size(); ++i) {
    const XmlNode& object = *pXMLObjects[i];
    const PictureElement picture = pictureElementOf(pXMLObjects[i]);
    ShopCounter counter;
    // Picture and number share one group, the picture at half size 40 units to the left and the
    // number 40 to the right, so that the spring in drop() moves them as one.
    counter.pObject = std::make_shared<engine::Group>();
    counter.pObject->name = "counter_" + pictureName(picture.file);
    counter.pObject->x = numberAttr(object, "totallisttextleft");
    counter.pObject->y = numberAttr(object, "totallisttexttop") + 20;
    auto small = newImage(counter.pObject.get(), pResourcePath + picture.file, pBasePath, picture.width, picture.height);
    small->x = -40;
    small->xScale = small->yScale = 0.5;
    counter.pText = makeNumber(*counter.pObject, 0, kCounterFontSize, 40, 0);
    pGameGroup->insert(counter.pObject);
    pTotalList.push_back(std::move(counter));

    auto shelf = newImage(pGameGroup.get(), pResourcePath + picture.file, pBasePath, picture.width, picture.height);
    shelf->name = "good_" + pictureName(picture.file);
    shelf->x = numberAttr(object, "left");
    shelf->y = numberAttr(object, "top");
    // Counted from 1 like the ids in the solution; the handler keeps the number and looks up
    // picture and shelf place by it when pressed.
    const int good = static_cast<int>(i) + 1;
    shelf->touch().add(
        [this, alive = watch(), good](const engine::TouchEvent& event) {
          return alive.alive() && onDragObject(good, event);
        },
        shelf->watch());
    pShelf.push_back(std::move(shelf));
  }
  pOK = makeMark(notebook ? notebook->child("listok") : nullptr, "listok");
  pKO = makeMark(notebook ? notebook->child("listko") : nullptr, "listko");
  // Nothing can be taken before a list has been shown.
  pShowingList = true;
  return group;
}

// Builds a verdict mark on the basket's point. It is hidden when a round is dealt and shown by
// checkResult().
std::shared_ptr<engine::Image> ShopList::makeMark(const XmlNodePtr& node, const std::string& name) {
  const PictureElement picture = pictureElementOf(node);
  auto image = newImage(pGameGroup.get(), pResourcePath + picture.file, pBasePath, picture.width, picture.height);
  image->name = name;
  image->x = pBasket.x;
  image->y = pBasket.y;
  return image;
}

std::shared_ptr<engine::Text> ShopList::makeNumber(engine::Group& parent, int n, double size, double x,
                                                   double y) const {
  engine::TextOptions options;
  options.text = std::to_string(n);
  options.font = digits_.font;
  options.fontSize = size;
  options.align = engine::TextAlign::Center;
  auto number = std::make_shared<engine::Text>(gEngine ? gEngine->fonts() : nullptr, options);
  number->fill = digits_.color;
  number->x = x;
  number->y = y;
  parent.insert(number);
  return number;
}

// Touches arrive in content coordinates while pictures are placed in the board's own, so a finger
// position has to pass through here before it is compared with a picture's.
engine::Point ShopList::boardPoint(double x, double y) const {
  return pGameGroup ? pGameGroup->contentToLocal({x, y}) : engine::Point{x, y};
}

void ShopList::nextIteration() {
  beforeNextIteration();
  nextIteration2();
}

// How many goods the round lists: the wanted number rounded down and held between 1 and the number
// of goods. With 5 goods, 3.7 gives 3, 0 gives 1 and 8 gives 5 with an error logged; with no goods
// the result is 0 and the list stays empty.
int ShopList::roundSize() const {
  const int goods = static_cast<int>(pXMLObjects.size());
  const double wanted = pCurrentPuzzle ? toNumber(pCurrentPuzzle->attr("numobjects")).value_or(1) : 1;
  if (wanted > goods) {
    engine::log::error(kTag, "the game \"" + pId + "\" lists more goods than it has; listing " + std::to_string(goods));
  }
  // The limit of 1e6 comes before the cast, which could not hold a much larger number.
  return std::clamp(static_cast<int>(std::floor(std::min(wanted, 1e6))), std::min(goods, 1), goods);
}

void ShopList::nextIteration2() {
  // The fade only hides the old list, so its group is taken off the board here.
  if (pUserList) pUserList->removeSelf();
  pUserList.reset();
  if (pOK) pOK->isVisible = false;
  if (pKO) pKO->isVisible = false;
  pGameFinished = false;
  pExpositionTime = pCurrentPuzzle ? std::max(0.0, toNumber(pCurrentPuzzle->attr("expositiontime")).value_or(0)) : 0;
  double maxQuantity = pCurrentPuzzle ? toNumber(pCurrentPuzzle->attr("maxquantity")).value_or(1) : 1;
  if (maxQuantity < 1) {
    engine::log::error(kTag, "the game \"" + pId + "\" has a @maxquantity below 1; taking 1");
    maxQuantity = 1;
  }
  engine::Random& random = gEngine->runtime().random();
  // The listed goods are the first ones of a shuffled order, so no good is listed twice. With the
  // order 3, 1, 2 and a round of two, goods 3 and 1 are listed.
  const std::vector<int> order = tablehelper::unsortedTable(static_cast<int>(pXMLObjects.size()), random);
  pSolution.clear();
  for (int i = 0; i < roundSize(); ++i) {
    // The upper end loses its fraction and stops at 99: a maximum of 2.8 draws 1 or 2, and one of
    // 250 draws 1 to 99.
    const auto quantity = random.range(1, static_cast<long long>(std::min(maxQuantity, kMaxQuantity)));
    pSolution.push_back({order[static_cast<std::size_t>(i)], static_cast<int>(quantity)});
  }
  resetTotalList();
  startExposition();
}

void ShopList::resetTotalList() {
  for (ShopCounter& counter : pTotalList) {
    counter.pNumber = 0;
    counter.pText->setText("0");
  }
}

// Shows the solution on top of the board and sets the timer that takes it away. Input stays closed
// through the fade as well: with an exposition time of 5000 ms the goods can be taken after about
// 5300 ms.
void ShopList::startExposition() {
  pShowingList = true;
  pUserList = std::make_shared<engine::Group>();
  pUserList->name = "shoppinglist";
  pGameGroup->insert(pUserList);
  auto veil = engine::make<engine::Rect>(pUserList.get(), kDefaultWidth / 2, kDefaultHeight / 2, kDefaultWidth,
                                         kDefaultHeight);
  veil->fill = engine::Color{0, 0, 0, kVeilAlpha};
  // Touches and taps are both reported as handled, so that input on the veil is not passed on to
  // the board under it.
  veil->touch().add([](const engine::TouchEvent&) { return true; }, veil->watch());
  veil->tap().add([](const engine::TapEvent&) { return true; }, veil->watch());
  auto paper = newImage(pUserList.get(), pResourcePath + kListBackground, pBasePath, 1099.0, 707.0);
  paper->x = 636;
  paper->y = 530;
  for (const ShopListEntry& entry : pSolution) {
    const XmlNode& object = *pXMLObjects[static_cast<std::size_t>(entry.pId - 1)];
    auto picture = newImage(pUserList.get(), pResourcePath + object.attr("userlistimg", ""), pBasePath,
                            toNumber(object.attr("userlistwidth")), toNumber(object.attr("userlistheight")));
    picture->name = "listed_" + pictureName(object.attr("userlistimg", "")) + "_" + std::to_string(entry.pNumber);
    picture->x = numberAttr(object, "userlistleft");
    picture->y = numberAttr(object, "userlisttop");
    makeNumber(*pUserList, entry.pNumber, digits_.size, numberAttr(object, "userlisttextleft"),
               numberAttr(object, "userlisttexttop") + 25);
  }
  schedule(pExpositionTime, [this] {
    engine::TransitionParams fade;
    fade.set("alpha", 0);
    fade.time = kListFadeMs;
    // The list comes in as an argument and can be hidden without the game; the game itself may be
    // gone by now, so its flag is touched only after the watch is asked.
    fade.onComplete = [this, alive = watch()](engine::DisplayObject& list) {
      list.isVisible = false;
      if (alive.alive()) expositionComplete();
    };
    gEngine->transitions().to(pUserList, std::move(fade));
  });
}

void ShopList::expositionComplete() { pShowingList = false; }

// Returns null for a good that is not on the list, which checkResult() counts as a quantity of 0.
// The pointer leads into the solution and holds only until the next round clears it.
const ShopListEntry* ShopList::getSolutionFromId(int good) const {
  for (const ShopListEntry& entry : pSolution) {
    if (entry.pId == good) return &entry;
  }
  return nullptr;
}

// Starts a drag with a fresh copy of the picture. The shelf picture stays where it is, so the same
// good can be taken again for a second piece.
bool ShopList::onDragObject(int good, const engine::TouchEvent& event) {
  if (pGameFinished || pShowingList || event.phase != engine::TouchPhase::Began) return true;
  const PictureElement picture = pictureElementOf(pXMLObjects[static_cast<std::size_t>(good - 1)]);
  const auto& shelf = pShelf[static_cast<std::size_t>(good - 1)];
  auto copy = std::make_shared<ShopCopy>();
  copy->good = good;
  copy->shelfPlace = {shelf->x, shelf->y};
  copy->image = newImage(pGameGroup.get(), pResourcePath + picture.file, pBasePath, picture.width, picture.height);
  copy->image->name = "creator";
  copy->image->x = shelf->x;
  copy->image->y = shelf->y;
  const engine::Point finger = boardPoint(event.x, event.y);
  // Keeps the copy from jumping to the finger. With the shelf picture at (400, 300) and the press
  // at (420, 310) the offset is (-20, -10), and a finger moved to (500, 500) puts the copy at
  // (480, 490).
  copy->fingerOffset = {shelf->x - finger.x, shelf->y - finger.y};
  copy->image->toFront();
  copy->image->touch().add(
      [this, alive = watch(), copy](const engine::TouchEvent& e) { return alive.alive() && onObjectTouch(copy, e); },
      copy->image->watch());
  // The touch began on the shelf picture; the focus hands the rest of it to the copy, whose
  // handler does the moving and dropping.
  gEngine->input().setFocus(copy->image.get(), event.id);
  return true;
}

bool ShopList::onObjectTouch(const ShopCopyPtr& copy, const engine::TouchEvent& event) {
  // A copy on its way into the basket or back to the shelf is no longer the child's.
  if (copy->flying) return true;
  switch (event.phase) {
    case engine::TouchPhase::Began:
      break;
    case engine::TouchPhase::Moved: {
      const engine::Point finger = boardPoint(event.x, event.y);
      copy->image->x = finger.x + copy->fingerOffset.x;
      copy->image->y = finger.y + copy->fingerOffset.y;
      break;
    }
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Cancelled:
      // The focus taken in onDragObject() is given back under the same touch id, whether the touch
      // ended or was cancelled.
      gEngine->input().setFocus(nullptr, event.id);
      drop(copy);
      break;
  }
  return true;
}

// Decides by the copy's own position, not the finger's. A copy 240 units across and 180 down from
// the basket is exactly 300 away and still goes in, as only a greater distance sends it back.
// Either flight ends with the copy removed.
void ShopList::drop(const ShopCopyPtr& copy) {
  copy->flying = true;
  engine::Image& image = *copy->image;
  const double distance = std::hypot(image.x - pBasket.x, image.y - pBasket.y);
  engine::TransitionParams flight;
  flight.easing = engine::easing::outQuad;
  flight.onComplete = [](engine::DisplayObject& object) { object.removeSelf(); };
  if (distance > kDropDistance) {
    flight.set("x", copy->shelfPlace.x).set("y", copy->shelfPlace.y);
    flight.time = kFlyBackMs;
    gEngine->transitions().to(copy->image, std::move(flight));
    return;
  }
  flight.set("x", pBasket.x).set("y", pBasket.y).set("xScale", 0.0001).set("yScale", 0.0001).set("alpha", 0);
  flight.time = kIntoBasketMs;
  gEngine->transitions().to(copy->image, std::move(flight));
  playSound("snap");
  ShopCounter& counter = pTotalList[static_cast<std::size_t>(copy->good - 1)];
  // Counted as the flight begins, not when it lands, so a check pressed during those 500 ms
  // already includes this piece.
  ++counter.pNumber;
  counter.pText->setText(std::to_string(counter.pNumber));
  gamemotions::springFrom(counter.pObject, 0.3, kCounterSpringMs);
}

void ShopList::checkResult() {
  if (pGameFinished || pShowingList) return;
  // Closes the board at once: no more goods can be taken and a second press of the check button
  // does nothing until the next round resets the flag.
  pGameFinished = true;
  bool right = true;
  for (std::size_t i = 0; i < pTotalList.size(); ++i) {
    const ShopListEntry* listed = getSolutionFromId(static_cast<int>(i) + 1);
    // Every good is compared, listed or not. With 2 of a good listed, a counter at 3 is wrong, and
    // so is a counter at 1 for a good that is not listed.
    right = right && pTotalList[i].pNumber == (listed ? listed->pNumber : 0);
  }
  const auto& mark = right ? pOK : pKO;
  mark->isVisible = true;
  gamemotions::springFrom(mark, 0.0001, kMarkSpringMs);
  if (right) {
    goodAnswer();
  } else {
    badAnswer([this] { nextIteration(); }, kWrongDelayMs);
  }
}

bool ShopList::onTouchPlayButton(const engine::TouchEvent& event) {
  elasticpress::Options options;
  // The timer is cancelled as soon as the button goes down, while the new round is dealt only on
  // release.
  options.onPress = [this] { cancelTimer(); };
  options.onRelease = [this] {
    if (pBlackBg) pBlackBg->isVisible = false;
    if (gSoundManager) gSoundManager->stopVoiceOff();
    nextIteration();
  };
  return elasticpress::handleTouch(pPlayButton, playFocused_, event, options);
}

}  // namespace zendra
