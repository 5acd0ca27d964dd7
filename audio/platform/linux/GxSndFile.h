#pragma once

#include <sndfile.h>

#include <memory>

namespace gx {

struct GxSndFileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};

// An open libsndfile handle, closed with its holder.
using GxSndFile = std::unique_ptr<SNDFILE, GxSndFileCloser>;

}  // namespace gx
