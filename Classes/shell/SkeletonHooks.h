#pragma once

#include "extensions/spine/spHooks.h"

namespace spine {
struct spAtlasPage;
}

// What the skeleton runtime asks of the game: file bytes through the search paths, and page textures from
// the texture cache. Textures are GL objects with counts that only the main thread may touch, so a page
// read on a worker thread with the threaded flag has its texture made on the main thread while the worker
// waits on a condition; the worker is let go when the texture arrives, when the main thread drops the
// request unanswered (its queue or the texture cache went), or when the waits are cancelled.
class SkeletonHooks {
public:
    // The three hooks, for every atlas the game creates.
    static const spine::spHooks& get();

    // Gives the page the texture of the image at path (retained), its size the texture's pixel size; a
    // page whose image cannot be loaded gets no texture and the size 0 x 0. On the main thread, or without
    // the threaded flag, the texture is loaded at once on the calling thread.
    static void createTexture(spine::spAtlasPage* page, const char* path, int threaded);
    // Lets go of the page's texture. Main thread.
    static void disposeTexture(spine::spAtlasPage* page);
    // The whole file found through the search paths, with a zero byte after it, in a buffer for delete[];
    // null and length 0 when it cannot be read.
    static unsigned char* readFile(const char* path, unsigned long* length);

    // Main thread. Ends every wait for a texture now under way, the page left without texture, and makes
    // later ones end at once, until resumeAsyncLoads: whoever started the workers can then join them.
    static void cancelAsyncLoads();
    static void resumeAsyncLoads();
};
