#pragma once

#include <functional>
#include <memory>
#include <string>

namespace spine {

struct spAtlasPage;

// What the runtime asks of its host: file bytes and page textures. The host supplies them with every
// atlas it creates; the runtime keeps no hooks of its own, so atlases with different hooks can live side
// by side and be read on any thread.
struct spHooks {
    // Gives page its texture: sets page->rendererObject (retained) and page->width and page->height to
    // the texture's pixel size, or leaves the object null and the size 0 x 0 when the image cannot be
    // loaded. path is the image beside the atlas; threaded is the flag the atlas was created with, and
    // the call comes on the thread that creates the atlas.
    std::function<void(spAtlasPage* page, const char* path, int threaded)> createTexture;
    // Lets go of what createTexture gave the page. Called when the atlas is disposed, for pages that
    // hold a texture.
    std::function<void(spAtlasPage* page)> disposeTexture;
    // The whole file in a new buffer, freed by the runtime with delete[], its length in *length; null
    // and length 0 when the file cannot be read.
    std::function<unsigned char*(const char* path, unsigned long* length)> readFile;
};

// The file at path through hooks.readFile; null, with the reason in *error, when there is no hook or the
// file cannot be read.
std::unique_ptr<unsigned char[]> spReadFile(const spHooks& hooks, const std::string& path,
                                            unsigned long* length, std::string* error);

// Logs a load failure and hands the reason to the caller when it asked for it.
void spReportError(const std::string& message, std::string* error);

}  // namespace spine
