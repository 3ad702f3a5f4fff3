#pragma once
// "paintandcolor.colourasreferencewithsound": listen and colour. A note
// marks a sound spot for every area of the drawing (`menu/sounds/sound`);
// touching it, with no colour chosen, speaks the name of the colour the
// area takes (the text of the palette button). The child then chooses that
// colour and taps the area; every paint is judged at once, and the colours
// are drawn at random for every drawing (`drawing/@serielength` of them).
// There is no check button. The drawings, palette, areas, reference
// picture and character are the colouring game's.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/booksystem/sceneitems/games/paintandcolor/colourasreference.h"
#include "engine/display/shapes.h"

namespace zendra {

class ColourAsReferenceWithSound : public ColourAsReference {
 public:
  static inline const std::string kNoteImage = "con_audio/note.png";
  static constexpr double kNoteWidth = 60;
  static constexpr double kNoteHeight = 40;

  // A sound spot: a touch area with its note; it says the spoken name of
  // its area's colour on the current drawing.
  struct SoundSpot {
    std::shared_ptr<engine::Rect> rect;
    std::shared_ptr<engine::Image> noteImage;
    std::string file;
    bool focused = false;
  };

  ColourAsReferenceWithSound() = default;

  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;
  void nextIteration() override;
  // A sound spot's touch: with the input open and no colour chosen, its
  // release speaks the spot's file.
  bool onTouchAudioButton(const engine::TouchEvent& event, std::size_t spot);
  void playAudio(const std::string& file);
  // Paints the area with the chosen colour, clears the choice and judges.
  void paintVectorialBackgroundArea(std::size_t areaIndex) override;
  // The palette's selection only; 0 clears it.
  void selectColor(int index) override;
  // Whitens the wrong areas and answers: right when every area is, a quiet
  // step when the last paint was right, else the wrong answer.
  void checkResult() override;

  std::vector<SoundSpot> pButtonsSound;
  bool pCommon = false;
  // The right areas as counted after the last judgement.
  std::size_t pSolutions = 0;

 protected:
  void buildCharacters() override;

 private:
  void buildSoundSpots();
  // The colours of the drawing: `@serielength` random palette indices, at
  // least one per area.
  std::vector<int> drawSolutions(const XmlNode& drawing);
  void showNotes();

  std::optional<std::size_t> lastPainted_;
};

}  // namespace zendra
