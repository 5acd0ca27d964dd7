#pragma once

#include "extensions/network/GxLocalHttpServer.h"

namespace gx::test {

// The tests' peer is the engine's local server: a scripted HTTP server on 127.0.0.1.
using GxFakeHttpServer = gx::extension::GxLocalHttpServer;
using GxFakeHttpReply = gx::extension::GxLocalHttpReply;
using GxFakeHttpRecord = gx::extension::GxLocalHttpRecord;

}  // namespace gx::test
