// The paint canvas's backgrounds, bucket, stickers, save and share: the
// eraser clearing to a picture, the bucket filling exactly the tapped area,
// the question only over a drawing, the numbered photos and their pending
// wait, saving that keeps the stickers and says how it went, sharing that
// bakes them in, escapes its mail and leaves no file behind.
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "app/core/booksystem/libs/localize.h"
#include "app/core/booksystem/scenelayer.h"
#include "app/core/booksystem/sceneitems/simpletext.h"
#include "app/core/libs/itemregistry.h"
#include "app/core/booksysteminit.h"
#include "app/core/globals.h"
#include "app/core/libs/xmlparser.h"
#include "app/scenes/genericpopup.h"
#include "app/specialgames/paint/camerapopup.h"
#include "app/specialgames/paint/paintcanvas.h"
#include "app/specialgames/paint/paintshare.h"
#include "engine/display/shapes.h"
#include "engine/native/alert.h"
#include "engine/render/capture.h"
#include "engine/render/imagecompare.h"
#include "engine/scene/scene.h"
#include "engine/system/engine.h"

namespace zendra::testing {
namespace {

namespace fs = std::filesystem;
using engine::Point;

// The canvas group is placed here on the stage, so the tests can give points relative to the
// canvas middle. touch() adds this offset and pixel() adds it before subtracting the capture's
// origin; the point {0, -300} is touched at stage (666, 180).
constexpr Point kCentre{666, 480};
const std::string kFolder = "specialgames/paint/images/";
const std::string kBlank = "test.blank";

// Unlike vector() and plain(), this sets isBackground, the flag that makes changeBackground show a
// picture behind a transparent sheet instead of areas for the bucket.
BackgroundChoice picture(const std::string& file) {
  BackgroundChoice c;
  c.value = file;
  c.isBackground = true;
  return c;
}
BackgroundChoice vector(const std::string& name) {
  BackgroundChoice c;
  c.value = name;
  return c;
}
// Value "blank" goes together with a colour: the sheet then stays opaque, and the eraser paints in
// that colour.
BackgroundChoice plain(const std::string& colour) {
  BackgroundChoice c;
  c.value = "blank";
  c.color = colour;
  return c;
}

// Counts how often the canvas reports that a background was chosen. The canvas gets the spy's
// address, so the fixture declares menu_ before canvas_: members are destroyed in reverse order,
// and the spy outlives the canvas.
struct MenuSpy : PaintCanvasMenu {
  int calls = 0;
  void afterChooseBackground() override { ++calls; }
};

// A drawing headless engine on a scratch folder, resting on a blank scene,
// with recording stand-ins for the camera, library and mail.
class PaintBackgroundTest : public ::testing::Test {
 protected:
  // The order matters here. The engine must be open before the scene, the recorders and the canvas
  // are made from it, and the canvas group is placed in the blank scene's view before build(), so
  // that injected touches reach it.
  void SetUp() override {
    std::random_device rd;
    // Two random numbers in the name give each test its own folder, so tests running side by side
    // don't find each other's photos or temporary files.
    scratch_ = fs::temp_directory_path() / ("zendra-paintbg-" + std::to_string(rd()) + std::to_string(rd()));
    engine::EngineSettings s;
    s.headless = true;
    // Rendering stays on although no window is shown, because the colour checks read real pixels
    // from captures.
    s.render = true;
    s.resourceFolder = ZENDRA_ASSETS_DIR;
    s.documentsFolder = (scratch_ / "documents").string();
    s.temporaryFolder = (scratch_ / "tmp").string();
    engine_ = std::make_unique<engine::Engine>(s);
    gEngine = engine_.get();
    ASSERT_TRUE(engine_->open());
    registerCoreItems(itemRegistry());
    _ = std::make_unique<Localize>();
    _->setLanguage("en");
    // The popups take their texts from here, and message() is compared with English sentences, so
    // the language is set before init().
    _->init();
    engine_->scenes().registerScene(kBlank, [] { return std::make_unique<engine::Scene>(); });
    engine_->scenes().gotoScene(kBlank, "", 0);
    // The scene change needs the clock to move; afterwards the blank scene is in place and can
    // take the canvas group into its view.
    advance(100);
    photos_ = std::make_shared<engine::RecordingPhotoService>(engine_->runtime());
    mail_ = std::make_shared<engine::RecordingMailComposer>();
    canvas_ = std::make_unique<PaintCanvas>(kFolder, "");
    canvas_->setDevice({photos_, mail_});
    canvas_->setMenu(&menu_);
    canvas_->displayGroup()->x = kCentre.x;
    canvas_->displayGroup()->y = kCentre.y;
    engine_->scenes().getScene(kBlank)->view().insert(canvas_->displayGroup());
    canvas_->build();
  }
  // Takes things down in the reverse of their dependence: the canvas first, as it uses the
  // services and the engine, then the services, then the globals, and the engine last. The share
  // counter is a global too and goes back to 0, so each test's first attachment is tosend0.png
  // again.
  void TearDown() override {
    canvas_.reset();
    photos_.reset();  // its frame queue belongs to the engine's runtime
    mail_.reset();
    gShareCounter = 0;
    _.reset();
    gEngine = nullptr;
    engine_.reset();
    std::error_code ec;
    // The overload with an error code doesn't throw, so a folder that can't be removed doesn't
    // fail the test.
    fs::remove_all(scratch_, ec);
  }

  void advance(double ms) { engine_->runtime().advance(ms); }
  // Lets one frame pass after the event, so that the canvas has handled a touch before the next
  // one arrives.
  void touch(engine::TouchPhase phase, Point local) {
    engine_->input().injectTouch(phase, kCentre.x + local.x, kCentre.y + local.y, 0);
    advance(engine::Runtime::kFrameMs);
  }
  void tap(Point local) {
    touch(engine::TouchPhase::Began, local);
    touch(engine::TouchPhase::Ended, local);
  }
  // Needs at least one point, as it reads front() and back(). The end of the touch repeats the
  // last point, so two points give a single segment. After the closing wait the pieces have left
  // lines() and the drawing is in mergedDraw().
  void stroke(const std::vector<Point>& points) {
    touch(engine::TouchPhase::Began, points.front());
    for (std::size_t i = 1; i < points.size(); ++i) touch(engine::TouchPhase::Moved, points[i]);
    touch(engine::TouchPhase::Ended, points.back());
    advance(100);  // flattened
  }
  std::string overlay() const { return engine_->scenes().overlaySceneName(); }
  // Null when no such scene exists or it has another type. Tests therefore check overlay() first,
  // then press a button through this pointer.
  GenericPopup* popup() const {
    return dynamic_cast<GenericPopup*>(engine_->scenes().getScene(GenericPopup::kName));
  }
  // Walks from the popup to its layer to the item called "message". If one of these is absent the
  // result is an empty string, so the comparison in the test fails with a readable text instead of
  // a crash.
  std::string message() const {
    auto found = popup() && popup()->pLayer ? popup()->pLayer->getItemById("message") : std::nullopt;
    auto* text = found ? dynamic_cast<SimpleText*>(found->first.get()) : nullptr;
    return text ? text->pTextAsString : "";
  }
  CameraPopup* cameraPopup() const {
    return dynamic_cast<CameraPopup*>(engine_->scenes().getScene(CameraPopup::kName));
  }
  fs::path temporary() const { return scratch_ / "tmp"; }

  // The colour of a capture at a canvas point.
  static SDL_Color pixel(const engine::Capture& shot, Point local) {
    // Turns a canvas point into a pixel of the capture, whose first pixel lies at the corner of
    // its area. With an area starting at x = 0, the point x = -300 becomes 666 - 300 - 0 = pixel
    // 366. The point has to lie inside the captured area.
    const int px = static_cast<int>(kCentre.x + local.x - shot.area.xMin);
    const int py = static_cast<int>(kCentre.y + local.y - shot.area.yMin);
    SDL_Surface* s = shot.pixels.get();
    // The pitch is the length of a row in bytes and may exceed width times four, so rows are
    // stepped by pitch and pixels by 4.
    const auto* row = static_cast<const Uint8*>(s->pixels) + py * s->pitch;
    SDL_Color c;
    // SDL decodes the value by the surface's own format, which makes the result independent of the
    // channel order in memory.
    SDL_GetRGBA(*reinterpret_cast<const Uint32*>(row + px * 4), s->format, &c.r, &c.g, &c.b, &c.a);
    return c;
  }
  // Captures the whole group, with background, drawing and stickers, which is what the player
  // sees. If the capture fails, the expectation reports it and the result is transparent black.
  SDL_Color canvasAt(Point local) {
    auto shot = engine::captureObject(*engine_->renderer(), *canvas_->displayGroup(), 1);
    EXPECT_TRUE(shot.has_value());
    return shot ? pixel(*shot, local) : SDL_Color{};
  }
  // Captures the drawing group alone. Comparing it with canvasAt() tells whether a colour belongs
  // to the drawing or to something behind or above it: an erased spot has alpha 0 here while
  // canvasAt() still shows the picture.
  SDL_Color drawingAt(Point local) {
    auto shot = engine::captureObject(*engine_->renderer(), *canvas_->drawingCanvas(), 1);
    EXPECT_TRUE(shot.has_value());
    return shot ? pixel(*shot, local) : SDL_Color{};
  }
  // A red square sticker on the canvas at a canvas point.
  engine::DisplayObjectPtr addSticker(Point at) {
    auto sticker = std::make_shared<engine::Rect>(at.x, at.y, 60, 60);
    sticker->fill = {1, 0, 0, 1};
    canvas_->addSticker(sticker);
    return sticker;
  }
  // A small PNG picture in the scratch folder.
  std::string photoFile(SDL_Color colour) {
    auto shape = std::make_shared<engine::Rect>(0, 0, 40, 30);
    // Fill channels run from 0 to 1 and SDL's from 0 to 255, hence the division: 200 becomes about
    // 0.784.
    shape->fill = {colour.r / 255.0, colour.g / 255.0, colour.b / 255.0, 1};
    auto shot = engine::captureObject(*engine_->renderer(), *shape, 1);
    // The counter keeps a second photo from overwriting the first. The file lands beside the
    // temporary folder, not in it, so checks on that folder see what the canvas and popup wrote.
    const std::string name = "photo" + std::to_string(photoFiles_++) + ".png";
    EXPECT_TRUE(shot && engine::saveCapture(*shot, scratch_, name));
    return (scratch_ / name).string();
  }

  fs::path scratch_;
  std::unique_ptr<engine::Engine> engine_;
  std::shared_ptr<engine::RecordingPhotoService> photos_;
  std::shared_ptr<engine::RecordingMailComposer> mail_;
  MenuSpy menu_;
  std::unique_ptr<PaintCanvas> canvas_;
  int photoFiles_ = 0;
};

// Compares channel by channel and allows for rounding in drawing: with the default tolerance 200
// and 203 match, 200 and 204 don't. Alpha counts as well, so transparent black is not near opaque
// black. The channels are promoted to int before subtracting, so a negative difference is fine.
bool near(SDL_Color a, SDL_Color b, int tolerance = 3) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
         std::abs(a.a - b.a) <= tolerance;
}

TEST(PaintBackground, OptionAttributesGiveTheChoice) {
  struct Case {
    const char* xml;
    BackgroundChoice want;
  };
  // Starts from the plain vector choice so that the fields not named here keep their defaults.
  BackgroundChoice shifted = vector("garden");
  shifted.xOffset = 12;
  shifted.yOffset = -4;
  shifted.xScale = 0.5;
  shifted.yScale = 2;
  const Case cases[] = {
      {R"(<option value="meadow.jpg" isbackground="1"/>)", picture("meadow.jpg")},
      {R"(<option value="blank" color="#ff0000"/>)", plain("#ff0000")},
      {R"(<option value="garden" xoffset="12" yoffset="-4" xscale="0.5" yscale="2"/>)", shifted},
      // Numbers that do not read keep their defaults; isbackground other than 1 is a vector.
      {R"(<option value="garden" xoffset="left" xscale="" isbackground="yes"/>)", vector("garden")},
  };
  for (const auto& c : cases) {
    auto doc = xmlparser::newParser().ParseXmlText(c.xml);
    ASSERT_TRUE(doc) << c.xml;
    // The option is the first child of the parsed root, and at() throws if there is none.
    auto node = doc.root->children().at(0);
    const auto got = backgroundChoiceFromOption(*node);
    EXPECT_EQ(got.value, c.want.value) << c.xml;
    EXPECT_EQ(got.xOffset, c.want.xOffset) << c.xml;
    EXPECT_EQ(got.yOffset, c.want.yOffset) << c.xml;
    EXPECT_EQ(got.xScale, c.want.xScale) << c.xml;
    EXPECT_EQ(got.yScale, c.want.yScale) << c.xml;
    EXPECT_EQ(got.isBackground, c.want.isBackground) << c.xml;
    EXPECT_EQ(got.color, c.want.color) << c.xml;
    // None of these options makes a choice custom; a photo is asked for by the value "custom"
    // instead, as the photo tests do.
    EXPECT_FALSE(got.isCustom);
  }
}

// Feeds markup and quotes into each kind of value that ends up in the mail: the addresses, the
// application's name and a translated word.
TEST(PaintShare, TheMailBodyEscapesWhatGoesIntoIt) {
  ShareLinks links{"https://store.example/app?id=1&x=\"2\"", "<b>Zen</b>", "https://store.example/dev'x",
                   "https://www.maker.example/path"};
  // The translator hands back markup for "here" and leaves other texts alone. This shows that
  // translations are escaped like the rest, and that the sentences checked below are passed
  // through it untouched.
  const auto body = paintshare::mailBody(links, [](const std::string& t) { return t == "here" ? "<i>ici</i>" : t; });
  EXPECT_NE(body.find(R"(<a href="https://store.example/app?id=1&amp;x=&quot;2&quot;">&lt;b&gt;Zen&lt;/b&gt;</a>)"),
            std::string::npos)
      << body;
  // The apostrophe stays as it is: the attribute is enclosed in double quotes, so it can't end the
  // address.
  EXPECT_NE(body.find(R"(<a href="https://store.example/dev'x">&lt;i&gt;ici&lt;/i&gt;</a>)"), std::string::npos);
  // The link leads to the full address, but its visible text is the host alone, without scheme and
  // path.
  EXPECT_NE(body.find(R"(<a href="https://www.maker.example/path">www.maker.example</a>)"), std::string::npos);
  EXPECT_NE(body.find("Do you like my drawing? I have done it with the Application <a"), std::string::npos);
  EXPECT_NE(body.find(" from <a href=\"https://www.maker.example/path\">Zorvane</a><br>You will find"),
            std::string::npos);
  EXPECT_EQ(body.find("<b>"), std::string::npos);
  // With no scheme and no path to cut off, the text comes back unchanged.
  EXPECT_EQ(paintshare::domainOf("maker.example"), "maker.example");
}

TEST_F(PaintBackgroundTest, TheEraserClearsToThePictureOnAPictureBackground) {
  canvas_->changeBackground(picture("meadow.jpg"));
  ASSERT_TRUE(canvas_->vectorBgRef());
  EXPECT_TRUE(canvas_->isSheetTransparent());
  const Point at{0, -300};  // sky
  // Sampled before anything is drawn, so the later comparison doesn't depend on knowing the
  // picture's colours.
  const SDL_Color sky = canvasAt(at);
  canvas_->setBrushType("brush");
  canvas_->setColor("#000000");
  // Three strokes at y = -300, -297 and -294 overlap into a band around the sampled point, since a
  // fast brush line is thin.
  for (int i = 0; i < 3; ++i) stroke({{-40, -300 + i * 3.0}, {40, -300 + i * 3.0}});
  // Without a visible stroke the checks after erasing would pass even if the eraser did nothing,
  // so the test stops here.
  ASSERT_FALSE(near(canvasAt(at), sky)) << "the stroke shows";
  canvas_->setBrushType("eraser");
  stroke({{-60, -300}, {60, -300}});
  EXPECT_TRUE(near(canvasAt(at), sky, 6));
  // The visible colour alone can't tell clearing from painting in a similar blue; alpha 0 in the
  // drawing group can.
  EXPECT_EQ(drawingAt(at).a, 0) << "the drawing is cleared, not painted over";
  // On a plain colour the eraser paints in that colour.
  canvas_->changeBackground(plain("#3366cc"));
  canvas_->setBrushType("brush");
  stroke({{-40, 0}, {40, 0}});
  canvas_->setBrushType("eraser");
  stroke({{-60, 0}, {60, 0}});
  EXPECT_TRUE(near(canvasAt({0, 0}), SDL_Color{0x33, 0x66, 0xcc, 255}));
}

TEST_F(PaintBackgroundTest, ABucketTapFillsExactlyTheTappedArea) {
  canvas_->changeBackground(vector("garden"));
  ASSERT_TRUE(canvas_->vectorBg());
  // A reference to the live list, so the later loops see the areas' current state. It stays usable
  // because neither the taps nor resetCanvas() replace the background here.
  auto& areas = canvas_->vectorBg()->children();
  ASSERT_GE(areas.size(), 5u);
  // An unfilled area is present but has alpha 0, and filling sets alpha to 1. The test reads fills
  // through this value.
  for (auto& a : areas) EXPECT_EQ(a->alpha, 0);
  auto* door = areas[3].get();  // lies on the house
  const auto box = door->contentBounds();
  // The bounds are in stage coordinates and tap() expects canvas ones, so the centre is
  // subtracted; tap() adds it again.
  const Point doorAt{box.center().x - kCentre.x, box.center().y - kCentre.y};
  // 60 left of and 120 above the door's middle the point has left the door but is still on the
  // house.
  const Point houseAt{doorAt.x - 60, doorAt.y - 120};

  // With another brush a tap fills nothing.
  canvas_->setColor("#ff0000");
  tap(doorAt);
  for (auto& a : areas) EXPECT_EQ(a->alpha, 0);
  EXPECT_TRUE(canvas_->isBlank());

  canvas_->setBrushType("bucket");
  tap(doorAt);
  // The door lies on the house, so a tap there is over both. Checking all areas shows that the
  // fill stops at the door and doesn't go through to what lies beneath.
  for (std::size_t i = 0; i < areas.size(); ++i) EXPECT_EQ(areas[i]->alpha, i == 3 ? 1 : 0) << "area " << i;
  EXPECT_FALSE(canvas_->isBlank());
  EXPECT_TRUE(near(canvasAt(doorAt), SDL_Color{255, 0, 0, 255}));
  EXPECT_FALSE(near(canvasAt(houseAt), SDL_Color{255, 0, 0, 255})) << "the house around it stays empty";
  // Filled again in another colour; a tap beside every area fills nothing.
  canvas_->setColor("#00ff00");
  tap(doorAt);
  EXPECT_TRUE(near(canvasAt(doorAt), SDL_Color{0, 255, 0, 255}));
  tap({-600, -450});
  int filled = 0;
  // The comparison gives 0 or 1, so the sum is the number of filled areas: still the door alone
  // after a tap at the far corner.
  for (auto& a : areas) filled += a->alpha == 1;
  EXPECT_EQ(filled, 1);
  // Reset keeps the drawing's areas but empties them.
  canvas_->resetCanvas();
  EXPECT_TRUE(canvas_->vectorBg());
  for (auto& a : areas) EXPECT_EQ(a->alpha, 0);
  EXPECT_TRUE(canvas_->isBlank());
}

TEST_F(PaintBackgroundTest, AChoiceAsksOnlyOverADrawingAFillOrASticker) {
  // Blank: at once.
  canvas_->setVectorialBackground(vector("sea"));
  // Gives a popup the time to open, so that the empty overlay name really means that nothing was
  // asked.
  advance(50);
  EXPECT_EQ(overlay(), "");
  ASSERT_TRUE(canvas_->vectorBg());
  EXPECT_EQ(menu_.calls, 1);
  // Kept to compare identity later: after a refusal the canvas must hold this very object, not a
  // newly loaded copy of the same drawing.
  auto sea = canvas_->vectorBg();

  struct Case {
    const char* what;
    std::function<void()> mark;
  };
  const Case cases[] = {
      {"a stroke", [&] { stroke({{-100, 0}, {100, 0}}); }},
      {"a sticker", [&] { addSticker({0, 0}); }},
      {"a fill",
       [&] {
         canvas_->setBrushType("bucket");
         canvas_->paintVectorialBackgroundArea(*canvas_->vectorBg()->children()[0]);
         // Back to a drawing brush, because the stroke after the loop would leave no line with the
         // bucket.
         canvas_->setBrushType("pencil");
       }},
  };
  for (const auto& c : cases) {
    // Clears the previous case's mark but keeps the sea background, so each case shows that its
    // own mark is enough to raise the question.
    canvas_->resetCanvas();
    ASSERT_TRUE(canvas_->isBlank());
    c.mark();
    canvas_->setVectorialBackground(picture("beach.jpg"));
    advance(50);
    ASSERT_EQ(overlay(), GenericPopup::kName) << c.what;
    // The popup shows its message in capitals, so the expected sentence goes through the same
    // conversion.
    EXPECT_EQ(message(), upperAsciiLetters("Are you sure you want to delete your drawing?"));
    // No: everything stays.
    popup()->onCancelButton();
    advance(50);
    EXPECT_EQ(overlay(), "");
    EXPECT_EQ(canvas_->vectorBg(), sea) << c.what;
    // A refused choice doesn't reach the menu: the count is still the 1 from the choice made at
    // once.
    EXPECT_EQ(menu_.calls, 1);
  }
  stroke({{-100, 0}, {100, 0}});
  addSticker({0, 0});
  EXPECT_TRUE(canvas_->mergedDraw());
  // Yes: replaced, the drawing and the stickers gone.
  canvas_->setVectorialBackground(picture("beach.jpg"));
  advance(50);
  popup()->onOkButton();
  advance(50);
  // A picture is held in vectorBgRef(), so vectorBg() is empty once the sea has been replaced.
  EXPECT_FALSE(canvas_->vectorBg());
  EXPECT_TRUE(canvas_->isSheetTransparent());
  EXPECT_FALSE(canvas_->mergedDraw());
  EXPECT_TRUE(canvas_->stickers().empty());
  EXPECT_TRUE(canvas_->isBlank());
  EXPECT_EQ(menu_.calls, 2);
}

// Goes through two rounds, since the numbering shows only with a second photo: the first is stored
// as custom0.jpg, the second as custom1.jpg.
TEST_F(PaintBackgroundTest, PhotosAreNumberedAndArriveAfterTheirWait) {
  const SDL_Color colours[] = {{200, 30, 30, 255}, {30, 200, 30, 255}};
  for (int n = 0; n < 2; ++n) {
    stroke({{-100, 0}, {100, 0}});  // a photo never asks
    canvas_->setVectorialBackground([] {
      BackgroundChoice c;
      c.value = "custom";
      return c;
    }());
    advance(50);
    ASSERT_EQ(overlay(), CameraPopup::kName);
    EXPECT_EQ(cameraPopup()->pImageName, "custom" + std::to_string(n) + ".jpg");
    // A cancelled try calls nothing; the next try stores the photo.
    photos_->queueCancel();
    cameraPopup()->onCameraButton();
    advance(50);
    // After a cancel the popup stays open with the same file name, so the album button can be
    // pressed right away.
    EXPECT_FALSE(canvas_->isPhotoPending());
    photos_->queuePick(photoFile(colours[n]));
    cameraPopup()->onAlbumButton();
    advance(50);
    EXPECT_TRUE(fs::exists(temporary() / ("custom" + std::to_string(n) + ".jpg")));
    // The photo's file is already stored, but the background hasn't changed yet. The old drawing
    // stays visible during this wait.
    EXPECT_TRUE(canvas_->isPhotoPending());
    EXPECT_TRUE(canvas_->mergedDraw()) << "the drawing stays until the photo shows";
    // Longer than the wait, so afterwards the photo is shown, the popup closed and the index moved
    // on.
    advance(1500);
    EXPECT_FALSE(canvas_->isPhotoPending());
    EXPECT_EQ(overlay(), "");
    EXPECT_EQ(canvas_->customImageIndex(), n + 1);
    EXPECT_FALSE(canvas_->mergedDraw());
    EXPECT_TRUE(canvas_->isSheetTransparent());
    // Each round has its own colour, so a second photo that still showed the first file would be
    // noticed.
    EXPECT_TRUE(near(canvasAt({0, 0}), colours[n], 4)) << "photo " << n << " shows its own file";
  }
  // The cancelled camera tries are recorded too, which gives two entries for each round.
  EXPECT_EQ(photos_->picks, (std::vector<engine::PhotoSource>{engine::PhotoSource::Camera,
                                                               engine::PhotoSource::Library,
                                                               engine::PhotoSource::Camera,
                                                               engine::PhotoSource::Library}));
}

TEST_F(PaintBackgroundTest, ThePhotoWaitEndsWithTheCanvas) {
  canvas_->setVectorialBackground([] {
    BackgroundChoice c;
    c.value = "custom";
    return c;
  }());
  advance(50);
  photos_->queuePick(photoFile({10, 10, 200, 255}));
  cameraPopup()->onCameraButton();
  advance(50);
  ASSERT_TRUE(canvas_->isPhotoPending());
  // The canvas goes while the wait is still running. After another 2000 ms, more than the photo
  // test needs for its wait to end, the popup is still open, so the wait's callback didn't run.
  canvas_->destroy();
  canvas_.reset();
  advance(2000);
  // The wait would have closed the popup.
  EXPECT_EQ(overlay(), CameraPopup::kName);
}

TEST_F(PaintBackgroundTest, WithoutACameraThePopupWarnsAndStays) {
  photos_->camera = false;
  // Opens the popup without the canvas, with a callback that fails the test if a photo is
  // reported.
  showCameraPopup(engine_->scenes(), {[] { FAIL() << "no photo"; }, "custom0.jpg", photos_});
  advance(50);
  ASSERT_TRUE(cameraPopup());
  cameraPopup()->onCameraButton();
  advance(50);
  std::shared_ptr<engine::Alert> alert;
  // The alert isn't a scene and doesn't appear as an overlay name, so it is looked for among the
  // children of the stage's top layer.
  for (auto& child : engine_->stage().topLayer().children())
    if (auto a = std::dynamic_pointer_cast<engine::Alert>(child)) alert = a;
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->options().title, "Warning");
  EXPECT_EQ(alert->options().message, CameraPopup::kNoCamera);
  // The missing camera is noticed before the service is asked, so nothing is recorded and the
  // popup stays open for the album.
  EXPECT_TRUE(photos_->picks.empty());
  EXPECT_EQ(overlay(), CameraPopup::kName);
}

TEST_F(PaintBackgroundTest, ThePopupsTextsActAsItsButtonsAndNothingReachesTheCanvas) {
  showCameraPopup(engine_->scenes(), {[] {}, "custom0.jpg", photos_});
  advance(50);
  ASSERT_EQ(overlay(), CameraPopup::kName);
  // The texts under the buttons (as the layout places them).
  engine_->input().injectTouch(engine::TouchPhase::Began, 486, 625, 0);
  engine_->input().injectTouch(engine::TouchPhase::Ended, 486, 625, 0);
  advance(50);
  // These are stage coordinates, passed without the canvas offset. The two texts lie 180 to either
  // side of the middle: 666 - 180 = 486 and 666 + 180 = 846.
  engine_->input().injectTouch(engine::TouchPhase::Began, 846, 625, 0);
  engine_->input().injectTouch(engine::TouchPhase::Ended, 846, 625, 0);
  advance(50);
  EXPECT_EQ(photos_->picks,
            (std::vector<engine::PhotoSource>{engine::PhotoSource::Camera, engine::PhotoSource::Library}));
  // A stroke beside the popup draws nothing on the canvas beneath.
  canvas_->setBrushType("marker");
  stroke({{-600, -400}, {-500, -380}, {-450, -300}});
  // Three checks are needed: marker dots alone leave isBlank() true, so pieces would show in
  // lines(), or in mergedDraw() if they had been flattened already.
  EXPECT_TRUE(canvas_->isBlank());
  EXPECT_TRUE(canvas_->lines().empty());
  EXPECT_FALSE(canvas_->mergedDraw());
}

// No photo was taken, so the temporary folder has no file for this choice. The canvas carries on
// without a picture, and the index still moves from 0 to 1, so the next photo takes a new number.
TEST_F(PaintBackgroundTest, AnUnreadablePhotoLeavesNoPictureAndATransparentSheet) {
  BackgroundChoice photo = picture("custom");
  photo.isCustom = true;
  canvas_->changeBackground(photo);
  EXPECT_FALSE(canvas_->vectorBgRef());
  EXPECT_TRUE(canvas_->isSheetTransparent());
  EXPECT_EQ(canvas_->customImageIndex(), 1);
}

TEST_F(PaintBackgroundTest, SavingKeepsTheStickersAndSaysHowItWent) {
  // The desktop library, to look at the saved picture.
  const fs::path pictures = scratch_ / "documents" / "pictures";
  auto library = std::make_shared<engine::DesktopPhotoService>(
      engine_->runtime(), engine::DesktopPhotoSettings{false, pictures.string(), temporary().string()});
  // The services can be exchanged after build(); the next save uses the new library.
  canvas_->setDevice({library, mail_});
  canvas_->changeBackground(vector("garden"));
  stroke({{-100, 0}, {100, 0}});
  auto sticker = addSticker({-300, -200});
  // Captured before saving and including the sticker, as the picture the library should receive.
  const auto expected = engine::captureObject(*engine_->renderer(), *canvas_->displayGroup(), 0);
  ASSERT_TRUE(expected && engine::saveCapture(*expected, scratch_, "expected.png"));

  EXPECT_EQ(canvas_->saveCanvas(), SaveResult::Saved);
  advance(50);
  ASSERT_EQ(overlay(), GenericPopup::kName);
  EXPECT_EQ(message(), upperAsciiLetters("Your drawing has been saved in the photo gallery."));
  const fs::path saved = pictures / "image-1.png";
  ASSERT_TRUE(fs::exists(saved));
  const auto diff = engine::compareImageFiles(saved.string(), (scratch_ / "expected.png").string(), 2);
  ASSERT_TRUE(diff);
  EXPECT_TRUE(diff->sameSize);
  // With the tolerance of 2 for small rounding differences, no pixel may differ.
  EXPECT_EQ(diff->differingShare, 0);
  EXPECT_FALSE(fs::exists(temporary() / "tosave.png")) << "nothing is left in the temporary folder";
  // Saving differs from sharing here: the sticker is in the saved picture but remains an object of
  // its own on the canvas.
  EXPECT_EQ(canvas_->stickers().size(), 1u);
  EXPECT_EQ(sticker->parent(), canvas_->displayGroup().get()) << "the sticker stays movable";
  // Closed before the second save, so that the popup found afterwards belongs to the failure.
  popup()->onOkButton();
  advance(50);

  // A library that refuses: the failure is told, never the success.
  photos_->saveSucceeds = false;
  canvas_->setDevice({photos_, mail_});
  EXPECT_EQ(canvas_->saveCanvas(), SaveResult::Failed);
  advance(50);
  ASSERT_EQ(overlay(), GenericPopup::kName);
  EXPECT_EQ(message(), upperAsciiLetters("Your drawing could not be saved."));
  // The recorder notes the attempt even when it refuses. The count is 1 because the first save
  // went to the desktop library.
  EXPECT_EQ(photos_->saved.size(), 1u);
}

TEST_F(PaintBackgroundTest, SharingBakesTheStickersInAndLeavesNoFile) {
  // The name holds characters that mean something in HTML, to show that it is escaped on its way
  // into the mail. It is a global, so it is cleared at the end of the test.
  gAppName = "Zen & <Draw>";
  canvas_->changeBackground(plain("#ffffff"));
  stroke({{-100, 0}, {100, 0}});
  addSticker({-300, -200});
  ASSERT_TRUE(near(canvasAt({-300, -200}), SDL_Color{255, 0, 0, 255}));

  ASSERT_TRUE(canvas_->onShareCanvas());
  ASSERT_EQ(mail_->composed.size(), 1u);
  // Read before the second share, as adding another mail may move the stored ones.
  const auto& mail = mail_->composed[0];
  EXPECT_TRUE(mail.to.empty());
  EXPECT_EQ(mail.subject, "My drawing");
  EXPECT_TRUE(mail.isHtml);
  EXPECT_NE(mail.body.find("Zen &amp; &lt;Draw&gt;"), std::string::npos);
  ASSERT_EQ(mail.attachments.size(), 1u);
  EXPECT_EQ(fs::path(mail.attachments[0].path).filename(), "tosend0.png");
  // The path is still in the recorded mail although its file has been deleted: the composer has to
  // be done with the attachment by the time it returns.
  EXPECT_FALSE(fs::exists(mail.attachments[0].path)) << "the mail is written: the file goes";
  // The sticker is part of the drawing now.
  EXPECT_TRUE(canvas_->stickers().empty());
  // Before sharing, the red square was an object above the drawing; now the drawing group itself
  // contains its pixels.
  EXPECT_TRUE(near(drawingAt({-300, -200}), SDL_Color{255, 0, 0, 255}));
  EXPECT_TRUE(canvas_->lines().empty());
  advance(100);
  // Checked again after some frames, so that the baked sticker also survives whatever the canvas
  // still finishes after sharing.
  EXPECT_TRUE(near(canvasAt({-300, -200}), SDL_Color{255, 0, 0, 255}));

  // The next share takes the next number.
  ASSERT_TRUE(canvas_->onShareCanvas());
  ASSERT_EQ(mail_->composed.size(), 2u);
  EXPECT_EQ(fs::path(mail_->composed[1].attachments[0].path).filename(), "tosend1.png");
  EXPECT_EQ(gShareCounter, 2);
  gAppName.clear();
}

// Uses a composer that really writes the mail. As the attachment's file is deleted after the
// share, the picture has to be encoded in the mail itself.
TEST_F(PaintBackgroundTest, ASharedMailHoldsThePictureWrittenToTheOutbox) {
  auto outbox = std::make_shared<engine::OutboxMailComposer>((scratch_ / "documents").string());
  canvas_->setDevice({photos_, outbox});
  stroke({{-100, 0}, {100, 0}});
  ASSERT_TRUE(canvas_->onShareCanvas());
  ASSERT_FALSE(outbox->lastPath().empty());
  std::ifstream in(outbox->lastPath());
  // The extra parentheses around the first iterator keep the line from being read as the
  // declaration of a function.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("tosend0.png"), std::string::npos);
  EXPECT_NE(text.find("Content-Transfer-Encoding: base64"), std::string::npos);
  EXPECT_FALSE(fs::exists(temporary() / "tosend0.png"));
}

}  // namespace
}  // namespace zendra::testing
