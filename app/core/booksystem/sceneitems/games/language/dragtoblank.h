#pragma once
// "core.booksystem.sceneitems.games.language.dragtoblank": the one drag
// behaviour of the drag-to-blank games. Pieces (a letter, a syllable, a
// number) are dragged over the game area and dropped into blanks; a blank
// holds at most one piece and a piece sits in at most one blank, the link
// kept both ways (piece.pBlank is the blank exactly when blank.pItem is the
// piece).
//
// A press picks the piece up (it grows a little and sways about the finger),
// a release drops it into the first free blank, in the order the blanks were
// dealt, whose centre lies within 150 units, or sends it home; while the
// game is locked a held piece is only let go, home. judge() looks
// at every blank and sends home the pieces that sit wrong. Pieces and blanks
// are named for dumps ("piece_<text>", "blank_<n>_<text expected>").
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/libs/widgets/magicmoveobject.h"
#include "app/core/libs/xmlnode.h"
#include "engine/core/lifetime.h"
#include "engine/display/geometry.h"
#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/display/touchevent.h"

namespace zendra {

struct DragPiece;

struct Blank {
  // What the blank expects, compared as text with the piece's pId.
  std::string pId;
  std::shared_ptr<engine::Image> image;
  std::weak_ptr<DragPiece> pItem;

  engine::Point centre() const { return {image->x, image->y}; }
};
using BlankPtr = std::shared_ptr<Blank>;

struct DragPiece {
  // What the piece stands for.
  std::string pId;
  engine::Point home;
  std::shared_ptr<MagicMoveObject> group;
  std::weak_ptr<Blank> pBlank;
  // Set when the piece flies home to be removed; it takes no touch then.
  bool pMustDie = false;
  // The touch that holds the piece and the finger's offset from its centre.
  std::optional<engine::TouchId> heldBy;
  engine::Point offset;
};
using DragPiecePtr = std::shared_ptr<DragPiece>;

struct DragToBlankOptions {
  // Flight home after a miss or a wrong check.
  double homeMs = 400;
  // Pieces that fly home are removed when they get there.
  bool removeWhenSentHome = false;
  // The pivot goes back to the piece's centre when it is dropped.
  bool pivotBackOnRelease = false;
};

class DragToBlank {
 public:
  static constexpr double kSnapDistance = 150;
  static constexpr double kSnapMs = 100;

  // Pieces and blanks go into area (the game area); locked says whether the
  // game takes no input now.
  DragToBlank(engine::Group& area, std::function<bool()> locked, DragToBlankOptions options = {});
  ~DragToBlank();
  DragToBlank(const DragToBlank&) = delete;
  DragToBlank& operator=(const DragToBlank&) = delete;

  // A blank of the `blankspace` element's image (below folder), centred on
  // the point, expecting a piece that stands for expects. The element's
  // own `@left` and `@top` do not move it.
  BlankPtr addBlank(const XmlNode& blankspace, const std::string& folder, engine::Point centre, std::string expects);
  // Wraps content as a piece standing for stands, at home.
  DragPiecePtr addPiece(engine::DisplayObjectPtr content, std::string stands, engine::Point home);

  // The pieces' touch handler: pick up, follow, drop.
  bool onPieceTouch(const DragPiecePtr& piece, const engine::TouchEvent& event);
  // Sends the piece home (and, with removeWhenSentHome, away).
  void sendHome(const DragPiecePtr& piece);
  // Looks at every blank: false when one is empty or holds a piece that
  // stands for something else; those pieces leave their blanks and go home,
  // the right ones stay.
  bool judge();

  // The first free blank, in dealt order, within kSnapDistance of the point.
  BlankPtr dropTarget(engine::Point at) const;

  void removePieces();
  void removeBlanks();
  // Removes the pieces that sit in a blank.
  void removePiecesInBlanks();

  const std::vector<DragPiecePtr>& pieces() const { return pieces_; }
  const std::vector<BlankPtr>& blanks() const { return blanks_; }

 private:
  void pickUp(const DragPiecePtr& piece, const engine::TouchEvent& event);
  void follow(DragPiece& piece, const engine::TouchEvent& event);
  // Ends the hold: the touch's focus, the grown scale and the pivot.
  void letGo(const DragPiecePtr& piece, const engine::TouchEvent& event);
  void drop(const DragPiecePtr& piece, const engine::TouchEvent& event);
  void moveTo(DragPiece& piece, engine::Point to, double ms, std::function<void()> done = {});
  void removePiece(const DragPiecePtr& piece);
  engine::Point fingerInArea(const engine::TouchEvent& event) const;

  engine::Group& area_;
  std::function<bool()> locked_;
  DragToBlankOptions options_;
  std::vector<DragPiecePtr> pieces_;
  std::vector<BlankPtr> blanks_;
  engine::LifeGuard life_;
};

// Links the piece and the blank both ways, or unlinks the piece.
void linkPiece(const DragPiecePtr& piece, const BlankPtr& blank);
void unlinkPiece(DragPiece& piece);

}  // namespace zendra
