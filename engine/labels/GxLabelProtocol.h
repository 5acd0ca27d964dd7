#pragma once

namespace gx {

// A node that shows a text: what buttons and edit boxes ask of any label they are given.
class GxLabelProtocol {
public:
    virtual ~GxLabelProtocol() = default;

    // UTF-8; null counts as the empty text.
    virtual void setString(const char* text) = 0;
    virtual const char* getString() const = 0;
};

}  // namespace gx
