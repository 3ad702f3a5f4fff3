#pragma once
// What the choice maths games build their boards from: a statement or number
// text in the style of a text element, images of image elements, whole
// numbers drawn from the runtime's generator and the puzzle attributes they
// read, each logged with the game's tag when the content leaves one out.
#include <memory>
#include <string>
#include <vector>

#include "app/core/booksystem/sceneitems/simpletext.h"
#include "app/core/libs/xmlnode.h"
#include "engine/core/random.h"
#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/io/folders.h"

namespace zendra::maths {

// The runtime's seeded generator, so that a headless run repeats exactly.
engine::Random& gameRandom();
// A whole number from a to b, both included (a when b is below a).
int randomWhole(int a, int b);

// A text item styled by the element (font, size, width, colour, shadow and
// stroke attributes), showing text, inserted into parent at (x, y). The
// element's own text and translations are not shown.
std::shared_ptr<SimpleText> newStyledText(const XmlNodePtr& style, const std::string& text, engine::Group& parent,
                                          double x, double y);

// The picture of an image element: the file its text names under folder,
// at `@width` x `@height` (the file's own size when either is missing),
// centred on (0, 0) of parent. A missing element logs and draws nothing.
std::shared_ptr<engine::Image> newElementImage(const XmlNodePtr& element, const std::string& folder,
                                               engine::BaseFolder base, engine::Group& parent, const char* tag);

// The `@colors` list of a text style element, its empty entries left out;
// none when the element is missing.
std::vector<std::string> styleColours(const XmlNodePtr& style);

// "3 + 2": the numbers and the sign separated by blanks.
std::string spacedOperation(int a, const std::string& sign, int b);

// A puzzle attribute the games require: its text, or the fallback (logged)
// when the puzzle or the attribute is missing.
std::string puzzleText(const XmlNodePtr& puzzle, const std::string& name, const std::string& fallback,
                       const char* tag);
// The same for whole numbers; a value that is not a number is logged too.
int puzzleWhole(const XmlNodePtr& puzzle, const std::string& name, int fallback, const char* tag);

// A design-unit attribute of an element, 0 when absent.
double attrNumber(const XmlNode& element, const std::string& name, double fallback = 0);

}  // namespace zendra::maths
