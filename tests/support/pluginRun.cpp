// Run folders for the plug-in in the desktop host, and screenshot comparison.
#include "tests/support/pluginRun.h"

#include <SDL_image.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

pluginRun::pluginRun(const std::string& name, const std::string& moduleFolder)
    : folder(fs::temp_directory_path() / ("wembo-e2e-" + name + "-" + std::to_string(getpid()))) {
  fs::remove_all(folder);
  fs::create_directories(pluginFolder());
  fs::create_directories(folder / "shots");
  const fs::path built = WEMBO_PLUGIN_DIR;
  for (const char* item : {"pics", "icons", "graphics", "font.ttf"}) {
    fs::create_symlink(built / item, pluginFolder() / item);
  }
  fs::create_symlink(fs::path(moduleFolder) / "APP_wembo.so", pluginFolder() / "APP_wembo.so");
}

pluginRun::~pluginRun() {
  // Kept for a look when asked: WEMBO_KEEP_RUNS=1.
  const char* keep = std::getenv("WEMBO_KEEP_RUNS");
  if (keep != nullptr && std::string(keep) == "1") return;
  std::error_code ignored;
  fs::remove_all(folder, ignored);
}

void pluginRun::writeFile(const std::string& name, const std::string& text) const {
  std::ofstream(pluginFolder() / name, std::ios::binary) << text;
}

processResult pluginRun::run(const std::string& script, int timeoutMs) const {
  const fs::path scriptPath = folder / "script.txt";
  std::ofstream(scriptPath) << script;
  return runProcess(WEMBO_HOST_PATH,
                    {"--plugin-folder", pluginFolder().string(), "--controller-script", scriptPath.string(),
                     "--screenshot-folder", (folder / "shots").string()},
                    folder.string(), {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}, timeoutMs);
}

namespace {
// The image as 32-bit RGB pixels in one known layout; null when it cannot be read.
SDL_Surface* loadRgb(const fs::path& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (loaded == nullptr) return nullptr;
  SDL_Surface* rgb = SDL_CreateRGBSurface(SDL_SWSURFACE, loaded->w, loaded->h, 32, 0x00FF0000, 0x0000FF00,
                                          0x000000FF, 0);
  if (rgb != nullptr) {
    SDL_SetAlpha(loaded, 0, 255);
    SDL_BlitSurface(loaded, nullptr, rgb, nullptr);
  }
  SDL_FreeSurface(loaded);
  return rgb;
}
}  // namespace

long differingPixels(const fs::path& a, const fs::path& b) {
  SDL_Surface* first = loadRgb(a);
  SDL_Surface* second = loadRgb(b);
  long count = -1;
  if (first != nullptr && second != nullptr && first->w == second->w && first->h == second->h) {
    count = 0;
    for (int y = 0; y < first->h; ++y) {
      const auto* rowA = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(first->pixels) + y * first->pitch);
      const auto* rowB = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(second->pixels) + y * second->pitch);
      for (int x = 0; x < first->w; ++x) count += (rowA[x] & 0xFFFFFF) != (rowB[x] & 0xFFFFFF) ? 1 : 0;
    }
  }
  if (first != nullptr) SDL_FreeSurface(first);
  if (second != nullptr) SDL_FreeSurface(second);
  return count;
}

std::string compareWithReference(const fs::path& shot, const std::string& name, long tolerance) {
  const fs::path reference = fs::path(WEMBO_SOURCE_DIR) / "tests" / "e2e" / "references" / name;
  const char* update = std::getenv("WEMBO_UPDATE_REFERENCES");
  if (update != nullptr && std::string(update) == "1") {
    std::error_code error;
    fs::copy_file(shot, reference, fs::copy_options::overwrite_existing, error);
    return error ? "cannot store " + reference.string() + ": " + error.message() : std::string();
  }
  const long differing = differingPixels(shot, reference);
  if (differing < 0) return "cannot compare " + shot.string() + " with " + reference.string();
  if (differing > tolerance) {
    return std::to_string(differing) + " pixels of " + shot.string() + " differ from " + reference.string();
  }
  return {};
}

bool hasLine(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}
