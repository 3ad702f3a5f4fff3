// Voices that a screen cuts off or follows after a fixed time must end
// within that time, in every offered language: a longer line is stopped
// mid-word by the next voice or the next screen.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kAssets = ZENDRA_ASSETS_DIR;
const std::vector<std::string> kLanguages = {"en", "es", "la", "de", "fr", "it", "pt", "ru", "ca"};

// One voice and the time its screen gives it: from its start to the voice
// or the change of screen that follows it.
struct Slot {
  std::string folder;  // below assets/, without the language
  std::string file;
  double ms;
  std::string where;
};

// Add a line here whenever a screen plays a voice on a fixed clock.
const std::vector<Slot>& slots() {
  static const std::vector<Slot> table = {
      // Title splash: the cat at 600 ms, Mibbet at 2000, the dog at 3400, the
      // play button's voice at 4500, each stopping the one before.
      {"books/common/speech", "ES_08_09.mp3", 1400, "title splash, the cat"},
      {"books/common/speech", "ES_08_11.mp3", 1400, "title splash, Mibbet"},
      {"books/common/speech", "ES_08_04.mp3", 1100, "title splash, the dog"},
      // Game completed: the praise or the cup's voice plays 2000 ms after the
      // overlay shows, and the menu follows 3000 ms later.
      {"resource/speech", "G_99.mp3", 3000, "game completed, praise"},
      {"resource/speech", "G_100.mp3", 3000, "game completed, praise"},
      {"resource/speech", "G_40.mp3", 3000, "game completed, the cup"},
      {"resource/speech", "G_41.mp3", 3000, "game completed, the cup"},
      // The told stories: a page's line starts 600 ms after the page opens
      // and the page offers its turn 3600 ms later.
      {"books/zendra/speech", "tb_page1.mp3", 3600, "the colours story, page 1"},
      {"books/zendra/speech", "tb_page2.mp3", 3600, "the colours story, page 2"},
      {"books/zendra/speech", "tb_page3.mp3", 3600, "the colours story, page 3"},
      {"books/zendra/speech", "tb_page4.mp3", 3600, "the colours story, page 4"},
      {"books/zendra/speech", "te_page1.mp3", 3600, "the elements story, page 1"},
      {"books/zendra/speech", "te_page2.mp3", 3600, "the elements story, page 2"},
      {"books/zendra/speech", "te_page3.mp3", 3600, "the elements story, page 3"},
      {"books/zendra/speech", "te_page4.mp3", 3600, "the elements story, page 4"},
      // Shape tracing: a traced shape's praise, then the next shape 2000 ms
      // after the shape is finished.
      {"books/common/speech", "traceshapes_welldone.mp3", 2000, "shape tracing, praise"},
  };
  return table;
}

class VoiceSlots : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    Mix_Init(MIX_INIT_MP3);
    ASSERT_EQ(Mix_OpenAudio(22050, MIX_DEFAULT_FORMAT, 1, 1024), 0) << Mix_GetError();
  }
  static void TearDownTestSuite() {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_Quit();
  }

  // The decoded length in ms, or a negative number when it cannot be read.
  static double lengthMs(const fs::path& file) {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&frequency, &format, &channels) || frequency <= 0 || channels <= 0) return -1;
    Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
    if (!chunk) return -1;
    const double bytesPerFrame = double(SDL_AUDIO_BITSIZE(format) / 8 * channels);
    const double ms = chunk->alen / bytesPerFrame / frequency * 1000.0;
    Mix_FreeChunk(chunk);
    return ms;
  }
};

TEST_F(VoiceSlots, TheMeasureReadsTheLengthOfAKnownSound) {
  // A voice of the splash is neither empty nor longer than a few seconds:
  // a wrong sample size or rate would show here first.
  const double ms = lengthMs(kAssets / "books/common/speech/en/ES_08_09.mp3");
  EXPECT_GT(ms, 300);
  EXPECT_LT(ms, 5000);
}

TEST_F(VoiceSlots, EveryTimedVoiceEndsWithinItsSlotInEveryLanguage) {
  for (const Slot& slot : slots()) {
    for (const std::string& language : kLanguages) {
      const fs::path file = kAssets / slot.folder / language / slot.file;
      const double ms = lengthMs(file);
      ASSERT_GE(ms, 0) << file << ": " << Mix_GetError();
      EXPECT_LE(ms, slot.ms) << slot.where << ": " << language << "/" << slot.file << " lasts " << ms
                             << " ms of its " << slot.ms;
    }
  }
}

}  // namespace
