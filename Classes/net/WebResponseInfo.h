#pragma once

#include <string>

// The outcome of one server request as its callback receives it. The texts the error popup shows for
// each status are NET_STATUS_TEXT's.
enum WebStatus : int {
    kWebSuccess = 0,          // the reply began with "1"
    kWebDisconnected = 1,     // no connection (libcurl 7)
    kWebTimedOut = 2,         // libcurl 28, or no answer within the request core's time-out
    kWebClientError = 3,      // any other libcurl failure
    kWebServerError = 4,      // HTTP 500
    kWebProtocolError = 5,    // an HTTP status other than 200, 404 and 500
    kWebBadReplyType = 6,     // the reply began with a character outside the status map
    kWebBadRequestType = 7,   // HTTP 404
    kWebUserCheckFailed = 8,  // the reply began with "2"
    kWebRequestFailed = 9,    // the reply began with "0", or was shorter than two bytes
    kWebClientTooOld = 10,    // the reply began with "3"; never reaches a callback
};

struct WebResponseInfo {
    int requestId = 0;
    // The caller's extra text, handed back unchanged.
    std::string extra;
    int status = kWebSuccess;
    // Statuses 0, 8, 9: the reply from its third character on. 6: the reply's first character. 3: the
    // libcurl code, 5: the HTTP status, both in decimal. 7: the request's URL. Otherwise empty.
    std::string message;
    // Statuses 0, 8, 9: the whole reply. Otherwise empty.
    std::string data;
};
