#include "Classes/base/RxmlDoc.h"

#include <algorithm>
#include <cstring>
#include <exception>

#include "Classes/base/TextUtils.h"
#include "engine/base/GxLog.h"
#include "engine/files/GxFileUtils.h"

RxmlDoc::RxmlDoc(const char* fileName) {
    m_text.reset(gx::GxFileUtils::sharedFileUtils()->getFileText(fileName, &m_size));
    if (!m_text) {
        return;
    }
    if (elementDepth(reinterpret_cast<const char*>(m_text.get()), kMaxDepth) > kMaxDepth) {
        gx::GxLog("%s: elements nested deeper than %zu levels; not read", fileName, kMaxDepth);
        return;
    }
    m_document = std::make_unique<rapidxml::xml_document<char>>();
    // The game throws no exceptions past this point: a parse error only makes the file unusable.
    try {
        m_document->parse<rapidxml::parse_default>(reinterpret_cast<char*>(m_text.get()));
    } catch (const std::exception&) {
        m_document.reset();
        return;
    }
    // An empty file parses without error, but a reader needs its root.
    m_loaded = m_document->first_node() != nullptr;
}

namespace {

// Past the end of the markup that begins at text with opening and ends with closing; null when it does
// not end.
const char* skipPast(const char* text, const char* closing) {
    const char* end = std::strstr(text, closing);
    return end ? end + std::strlen(closing) : nullptr;
}

// Past the '>' ending a tag, quoted attribute values skipped; *empty tells a tag closed by "/>".
const char* skipTag(const char* text, bool* empty) {
    char quote = 0;
    for (const char* p = text; *p; ++p) {
        if (quote) {
            quote = *p == quote ? 0 : quote;
        } else if (*p == '"' || *p == '\'') {
            quote = *p;
        } else if (*p == '>') {
            *empty = p > text && p[-1] == '/';
            return p + 1;
        }
    }
    return nullptr;
}

// Past a declaration such as a DOCTYPE, whose internal subset may hold '>' inside brackets.
const char* skipDeclaration(const char* text) {
    int brackets = 0;
    for (const char* p = text; *p; ++p) {
        if (*p == '[') {
            ++brackets;
        } else if (*p == ']') {
            brackets = brackets > 0 ? brackets - 1 : 0;
        } else if (*p == '>' && brackets == 0) {
            return p + 1;
        }
    }
    return nullptr;
}

}  // namespace

size_t RxmlDoc::elementDepth(const char* text, size_t limit) {
    size_t depth = 0;
    size_t deepest = 0;
    const char* p = text;
    while (p && *p && deepest <= limit) {
        if (*p != '<') {
            ++p;
        } else if (std::strncmp(p, "<!--", 4) == 0) {
            p = skipPast(p + 4, "-->");
        } else if (std::strncmp(p, "<![CDATA[", 9) == 0) {
            p = skipPast(p + 9, "]]>");
        } else if (std::strncmp(p, "<?", 2) == 0) {
            p = skipPast(p + 2, "?>");
        } else if (std::strncmp(p, "<!", 2) == 0) {
            p = skipDeclaration(p + 2);
        } else if (p[1] == '/') {
            depth = depth > 0 ? depth - 1 : 0;
            p = std::strchr(p, '>');
        } else {
            // An empty element takes a level of rapidxml's recursion too, just not for its contents.
            bool empty = false;
            p = skipTag(p + 1, &empty);
            deepest = std::max(deepest, depth + 1);
            depth += empty ? 0 : 1;
        }
    }
    return deepest;
}

RxmlDoc::Node* RxmlDoc::getRoot() const {
    return m_loaded ? m_document->first_node() : nullptr;
}

RxmlDoc::Attribute* RxmlDoc::getAttribute(const Node* node, const char* name) {
    return node ? node->first_attribute(name) : nullptr;
}

RxmlDoc::Node* RxmlDoc::getChildAt(const Node* parent, unsigned int index) {
    Node* child = parent ? parent->first_node() : nullptr;
    for (; child && index > 0; --index) {
        child = child->next_sibling();
    }
    return child;
}

int RxmlDoc::getIntAttribute(const Node* node, const char* name) {
    const Attribute* attribute = getAttribute(node, name);
    return attribute ? stringToInt(attribute->value()) : 0;
}

double RxmlDoc::getDoubleAttribute(const Node* node, const char* name) {
    const Attribute* attribute = getAttribute(node, name);
    return attribute ? stringToDouble(attribute->value()) : 0.0;
}

std::string RxmlDoc::getTextAttribute(const Node* node, const char* name) {
    const Attribute* attribute = getAttribute(node, name);
    return attribute ? std::string(attribute->value(), attribute->value_size()) : std::string();
}
